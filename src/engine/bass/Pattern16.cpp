#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr GridHit kStraight[] = {
    {0, GridTone::Bass, 0, 82, 90},   {2, GridTone::Fifth, -24, 66, 44}, {3, GridTone::Root, -12, 62, 44},
    {4, GridTone::Bass, 0, 76, 90},   {6, GridTone::Fifth, -24, 66, 44}, {7, GridTone::Root, -24, 62, 44},
};
constexpr GridHit kTriplet[] = {
    {0, GridTone::Bass, 0, 82, 60},   {2, GridTone::Root, -12, 60, 28},  {3, GridTone::Fifth, -24, 68, 60},
    {5, GridTone::Root, -24, 60, 28}, {6, GridTone::Bass, 0, 76, 60},    {8, GridTone::Root, -12, 60, 28},
    {9, GridTone::Fifth, -24, 68, 60}, {11, GridTone::Root, -24, 60, 28},
};
}  // namespace

// Root and fifth with octave jumps: the bass note held on the strong beats, the fifth and
// the root an octave up or down on the eighths before the next.
void PlayBass16(PatternContext& context) {
    if (context.Triplet()) {
        PlayStepGrid(context, {.stepTicks = 32, .cycleSteps = 12, .hits = kTriplet});
    } else {
        PlayStepGrid(context, {.stepTicks = 48, .cycleSteps = 8, .hits = kStraight});
    }
}

}  // namespace tonkura
