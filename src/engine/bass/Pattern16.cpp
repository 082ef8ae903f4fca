#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// Each hit's strength and length are the knobs' below (a file may tune them).
constexpr GridHit kStraight[] = {
    {0, GridTone::Bass, 0, 82, 90},   {2, GridTone::Fifth, -24, 66, 44}, {3, GridTone::Root, -12, 62, 44},
    {4, GridTone::Bass, 0, 76, 90},   {6, GridTone::Fifth, -24, 66, 44}, {7, GridTone::Root, -24, 62, 44},
};
constexpr GridHit kTriplet[] = {
    {0, GridTone::Bass, 0, 82, 60},   {2, GridTone::Root, -12, 60, 28},  {3, GridTone::Fifth, -24, 68, 60},
    {5, GridTone::Root, -24, 60, 28}, {6, GridTone::Bass, 0, 76, 60},    {8, GridTone::Root, -12, 60, 28},
    {9, GridTone::Fifth, -24, 68, 60}, {11, GridTone::Root, -24, 60, 28},
};
constexpr int kVelocities[] = {82, 66, 62, 76, 66, 62};
constexpr int kLengths[] = {90, 44, 44, 90, 44, 44};
constexpr int kTripletVelocities[] = {82, 60, 68, 60, 76, 60, 68, 60};
constexpr int kTripletLengths[] = {60, 28, 60, 28, 60, 28, 60, 28};
constexpr KnobDeclaration kKnobs[] = {
    {"velocities", 1, 127, kVelocities},
    {"lengths", 1, 384, kLengths},
    {"triplet_velocities", 1, 127, kTripletVelocities},
    {"triplet_lengths", 1, 384, kTripletLengths},
};

}  // namespace

std::span<const KnobDeclaration> Bass16Knobs() { return kKnobs; }

// Root and fifth with octave jumps: the bass note held on the strong beats, the fifth and
// the root an octave up or down on the eighths before the next.
void PlayBass16(PatternContext& context) {
    if (context.Triplet()) {
        const auto triplet = TunedHits(kTriplet, context.knobs.List("triplet_velocities"), context.knobs.List("triplet_lengths"));
        PlayStepGrid(context, {.stepTicks = 32, .cycleSteps = 12, .hits = triplet});
    } else {
        const auto straight = TunedHits(kStraight, context.knobs.List("velocities"), context.knobs.List("lengths"));
        PlayStepGrid(context, {.stepTicks = 48, .cycleSteps = 8, .hits = straight});
    }
}

}  // namespace tonkura
