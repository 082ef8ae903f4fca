#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Root and fifth an octave down, each held for a half measure.
constexpr ChordHit kStraight[] = {{0, 'R', -12, 64, 189}, {192, '5', -12, 64, 186}};
// The same pair shuffled on every beat, the fifth on the last triplet.
constexpr ChordHit kTriplet[] = {{0, 'R', -12, 64, 29}, {64, '5', -12, 60, 26}};

}  // namespace

void PlayAccompaniment27(PatternContext& context) {
    PlayChordGrid(context, context.Triplet() ? ChordGrid{96, kTriplet} : ChordGrid{384, kStraight});
}

}  // namespace tonkura
