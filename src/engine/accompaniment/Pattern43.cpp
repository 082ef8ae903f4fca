#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Third, fifth and extension an octave down rolled 2 ticks apart (velocity 49) on every
// beat and struck again firmer (64): after 44 ticks straight, on the last triplet with
// triplet feel.
constexpr ChordHit kStraight[] = {
    {0, '3', -12, 49, 40},  {2, '5', -12, 49, 38},  {4, 'E', -12, 49, 36},
    {44, '3', -12, 64, 48}, {44, '5', -12, 64, 48}, {44, 'E', -12, 64, 48},
};
constexpr ChordHit kTriplet[] = {
    {0, '3', -12, 49, 60},  {2, '5', -12, 49, 58},  {4, 'E', -12, 49, 56},
    {64, '3', -12, 64, 28}, {64, '5', -12, 64, 28}, {64, 'E', -12, 64, 28},
};

}  // namespace

void PlayAccompaniment43(PatternContext& context) {
    PlayChordGrid(context, {96, context.Triplet() ? std::span<const ChordHit>(kTriplet) : kStraight});
}

}  // namespace tonkura
