#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr GridHit kStraight[] = {
    {0, GridTone::Bass, 0, 84, 14}, {2, GridTone::Bass, 0, 60, 14}, {3, GridTone::Bass, 0, 66, 14},
};
constexpr GridHit kTriplet[] = {
    {0, GridTone::Bass, 0, 84, 14}, {2, GridTone::Bass, 0, 62, 14},
};
}  // namespace

// The bass note repeated in short, clipped notes: a galloping eighth-and-two-sixteenths
// figure (a triplet gallop with triplet feel).
void PlayBass18(PatternContext& context) {
    if (context.Triplet()) {
        PlayStepGrid(context, {.stepTicks = 32, .cycleSteps = 3, .hits = kTriplet});
    } else {
        PlayStepGrid(context, {.stepTicks = 24, .cycleSteps = 4, .hits = kStraight});
    }
}

}  // namespace tonkura
