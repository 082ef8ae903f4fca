#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// Each hit's strength and length are the knobs' below (a file may tune them).
constexpr GridHit kStraight[] = {
    {0, GridTone::Bass, 0, 84, 44},   {3, GridTone::Root, -12, 60, 20},       {6, GridTone::Fifth, -24, 70, 20},
    {8, GridTone::Bass, 0, 76, 44},   {11, GridTone::Extension, -24, 60, 20}, {14, GridTone::Fifth, -24, 66, 20},
};
constexpr GridHit kTriplet[] = {
    {0, GridTone::Bass, 0, 84, 60},  {2, GridTone::Root, -12, 60, 28},       {4, GridTone::Fifth, -24, 70, 28},
    {6, GridTone::Bass, 0, 76, 60},  {8, GridTone::Extension, -24, 60, 28}, {10, GridTone::Fifth, -24, 66, 28},
};
constexpr int kVelocities[] = {84, 60, 70, 76, 60, 66};
constexpr int kLengths[] = {44, 20, 20, 44, 20, 20};
constexpr int kTripletVelocities[] = {84, 60, 70, 76, 60, 66};
constexpr int kTripletLengths[] = {60, 28, 28, 60, 28, 28};
constexpr KnobDeclaration kKnobs[] = {
    {"velocities", 1, 127, kVelocities},
    {"lengths", 1, 384, kLengths},
    {"triplet_velocities", 1, 127, kTripletVelocities},
    {"triplet_lengths", 1, 384, kTripletLengths},
};

}  // namespace

std::span<const KnobDeclaration> Bass14Knobs() { return kKnobs; }

// A syncopated sixteenth figure: the bass note on the beat and before the third beat,
// the root an octave up, the fifth and the extension between.
void PlayBass14(PatternContext& context) {
    if (context.Triplet()) {
        const auto triplet = TunedHits(kTriplet, context.knobs.List("triplet_velocities"), context.knobs.List("triplet_lengths"));
        PlayStepGrid(context, {.stepTicks = 32, .cycleSteps = 12, .hits = triplet});
    } else {
        const auto straight = TunedHits(kStraight, context.knobs.List("velocities"), context.knobs.List("lengths"));
        PlayStepGrid(context, {.stepTicks = 24, .cycleSteps = 16, .hits = straight});
    }
}

}  // namespace tonkura
