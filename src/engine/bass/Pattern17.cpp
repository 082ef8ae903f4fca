#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr GridHit kStraight[] = {
    {0, GridTone::Bass, 0, 80, 22},      {1, GridTone::Third, -24, 58, 22}, {2, GridTone::Fifth, -24, 64, 22},
    {3, GridTone::Third, -24, 58, 22},   {4, GridTone::Root, -12, 70, 22},  {5, GridTone::Fifth, -24, 58, 22},
    {6, GridTone::Third, -24, 64, 22},   {7, GridTone::Fifth, -24, 58, 22},
};
constexpr GridHit kTriplet[] = {
    {0, GridTone::Bass, 0, 80, 30},   {1, GridTone::Third, -24, 58, 30}, {2, GridTone::Fifth, -24, 62, 30},
    {3, GridTone::Root, -12, 70, 30}, {4, GridTone::Fifth, -24, 58, 30}, {5, GridTone::Third, -24, 62, 30},
};
}  // namespace

// A running arpeggio of bass note, third and fifth on sixteenths (triplet eighths with
// triplet feel).
void PlayBass17(PatternContext& context) {
    if (context.Triplet()) {
        PlayStepGrid(context, {.stepTicks = 32, .cycleSteps = 6, .hits = kTriplet});
    } else {
        PlayStepGrid(context, {.stepTicks = 24, .cycleSteps = 8, .hits = kStraight});
    }
}

}  // namespace tonkura
