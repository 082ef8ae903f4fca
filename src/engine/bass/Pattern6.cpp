#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr GridHit kStraight[] = {
    {0, GridTone::Bass, 0, 84, 22},       {1, GridTone::Fifth, -24, 60, 22},   {2, GridTone::Bass, 12, 66, 22},
    {3, GridTone::Fifth, -24, 58, 22},    {4, GridTone::Bass, 0, 74, 22},      {5, GridTone::Third, -24, 60, 22},
    {6, GridTone::Fifth, -24, 64, 22},    {7, GridTone::Third, -24, 58, 22},   {8, GridTone::Bass, 0, 78, 22},
    {9, GridTone::Fifth, -24, 60, 22},    {10, GridTone::Extension, -24, 64, 22}, {11, GridTone::Fifth, -24, 58, 22},
    {12, GridTone::Bass, 0, 74, 22},      {13, GridTone::Third, -24, 60, 22},  {14, GridTone::Fifth, -24, 64, 22},
    {15, GridTone::Extension, -24, 58, 22},
};
constexpr GridHit kTriplet[] = {
    {0, GridTone::Bass, 0, 84, 30},  {1, GridTone::Fifth, -24, 60, 30}, {2, GridTone::Bass, 12, 62, 30},
    {3, GridTone::Bass, 0, 74, 30},  {4, GridTone::Third, -24, 60, 30}, {5, GridTone::Fifth, -24, 62, 30},
    {6, GridTone::Bass, 0, 78, 30},  {7, GridTone::Fifth, -24, 60, 30}, {8, GridTone::Extension, -24, 62, 30},
    {9, GridTone::Bass, 0, 74, 30},  {10, GridTone::Third, -24, 60, 30}, {11, GridTone::Fifth, -24, 62, 30},
};
}  // namespace

// Four-note figures a beat: bass note, fifth, octave and fifth on the first beat, then
// bass, third and fifth figures with the extension; three notes a beat with triplet feel.
void PlayBass6(PatternContext& context) {
    if (context.Triplet()) {
        PlayStepGrid(context, {.stepTicks = 32, .cycleSteps = 12, .hits = kTriplet});
    } else {
        PlayStepGrid(context, {.stepTicks = 24, .cycleSteps = 16, .hits = kStraight});
    }
}

}  // namespace tonkura
