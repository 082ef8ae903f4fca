/*
 * Turns a fixed table of hits into a repeating figure under the chords. The triplet feel selects
 * the table, TunedHits combines it with the velocity and length lists from the knobs, and
 * PlayStepGrid receives the result with its step size and cycle length.
 */
#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// Each hit's strength and length are the knobs' below (a file may tune them).
constexpr GridHit kStraight[] = {
    {0, GridTone::Bass, 0, 80, 22},      {1, GridTone::Third, -24, 58, 22}, {2, GridTone::Fifth, -24, 64, 22},
    {3, GridTone::Third, -24, 58, 22},   {4, GridTone::Root, -12, 70, 22},  {5, GridTone::Fifth, -24, 58, 22},
    {6, GridTone::Third, -24, 64, 22},   {7, GridTone::Fifth, -24, 58, 22},
};
// The root falls on step 3 here and on step 4 in the straight table, which is tick 96 in both.
constexpr GridHit kTriplet[] = {
    {0, GridTone::Bass, 0, 80, 30},   {1, GridTone::Third, -24, 58, 30}, {2, GridTone::Fifth, -24, 62, 30},
    {3, GridTone::Root, -12, 70, 30}, {4, GridTone::Fifth, -24, 58, 30}, {5, GridTone::Third, -24, 62, 30},
};
// One entry per hit, in table order: the fifth value, 70, belongs to the root on step 4. A hit
// added to a table needs an entry in both of its lists.
constexpr int kVelocities[] = {80, 58, 64, 58, 70, 58, 64, 58};
constexpr int kLengths[] = {22, 22, 22, 22, 22, 22, 22, 22};
constexpr int kTripletVelocities[] = {80, 58, 62, 70, 58, 62};
constexpr int kTripletLengths[] = {30, 30, 30, 30, 30, 30};
constexpr KnobDeclaration kKnobs[] = {
    {"velocities", 1, 127, kVelocities},
    {"lengths", 1, 384, kLengths},
    {"triplet_velocities", 1, 127, kTripletVelocities},
    {"triplet_lengths", 1, 384, kTripletLengths},
};

}  // namespace

std::span<const KnobDeclaration> Bass17Knobs() { return kKnobs; }

// A running arpeggio of bass note, third and fifth on sixteenths (triplet eighths with
// triplet feel).
void PlayBass17(PatternContext& context) {
    if (context.Triplet()) {
        const auto triplet = TunedHits(kTriplet, context.knobs.List("triplet_velocities"), context.knobs.List("triplet_lengths"));
        PlayStepGrid(context, {.stepTicks = 32, .cycleSteps = 6, .hits = triplet});
    } else {
        const auto straight = TunedHits(kStraight, context.knobs.List("velocities"), context.knobs.List("lengths"));
        // Eight steps of 24 ticks make 192, the same cycle as six steps of 32 in the triplet
        // branch.
        PlayStepGrid(context, {.stepTicks = 24, .cycleSteps = 8, .hits = straight});
    }
}

}  // namespace tonkura
