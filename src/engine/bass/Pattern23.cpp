#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr GridHit kHits[] = {
    {0, GridTone::Bass, 0, 80, 40},
    {1, GridTone::Bass, 12, 60, 40},
    {2, GridTone::Fifth, -24, 70, 40},
    {3, GridTone::Bass, 12, 60, 40},
};
}  // namespace

// Eighths alternating between the bass note and the octave, the fifth on the third eighth
// of each half measure.
void PlayBass23(PatternContext& context) { PlayStepGrid(context, {.stepTicks = 48, .cycleSteps = 4, .hits = kHits}); }

}  // namespace tonkura
