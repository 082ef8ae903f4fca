#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Three chord tones on the triplet eighths of every beat (31 long), rising from the root
// on one beat and from the third on the next.
constexpr ChordHit kTriplets[] = {
    {0, 'R', 0, 64, 31},  {32, '3', 0, 64, 31},  {64, '5', 0, 64, 31},
    {96, '3', 0, 64, 31}, {128, '5', 0, 64, 31}, {160, 'R', 12, 64, 31},
};

}  // namespace

void PlayAccompaniment58(PatternContext& context) { PlayChordGrid(context, {192, kTriplets}); }

}  // namespace tonkura
