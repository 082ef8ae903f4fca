#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr GridHit kStraight[] = {
    {0, GridTone::Bass, 0, 84, 44},   {3, GridTone::Root, -12, 60, 20},       {6, GridTone::Fifth, -24, 70, 20},
    {8, GridTone::Bass, 0, 76, 44},   {11, GridTone::Extension, -24, 60, 20}, {14, GridTone::Fifth, -24, 66, 20},
};
constexpr GridHit kTriplet[] = {
    {0, GridTone::Bass, 0, 84, 60},  {2, GridTone::Root, -12, 60, 28},       {4, GridTone::Fifth, -24, 70, 28},
    {6, GridTone::Bass, 0, 76, 60},  {8, GridTone::Extension, -24, 60, 28}, {10, GridTone::Fifth, -24, 66, 28},
};
}  // namespace

// A syncopated sixteenth figure: the bass note on the beat and before the third beat,
// the root an octave up, the fifth and the extension between.
void PlayBass14(PatternContext& context) {
    if (context.Triplet()) {
        PlayStepGrid(context, {.stepTicks = 32, .cycleSteps = 12, .hits = kTriplet});
    } else {
        PlayStepGrid(context, {.stepTicks = 24, .cycleSteps = 16, .hits = kStraight});
    }
}

}  // namespace tonkura
