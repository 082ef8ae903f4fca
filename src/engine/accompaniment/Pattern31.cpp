#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Root and root an octave up in turn, the upper one lighter.
constexpr ChordHit kStraight[] = {{0, 'R', 0, 64, 20}, {24, 'R', 12, 54, 20}};
constexpr ChordHit kTriplet[] = {{0, 'R', 0, 64, 28}, {32, 'R', 12, 54, 28}};

}  // namespace

// Octaves on every sixteenth, or triplet eighth with triplet feel.
void PlayAccompaniment31(PatternContext& context) {
    PlayChordGrid(context, context.Triplet() ? ChordGrid{64, kTriplet} : ChordGrid{48, kStraight});
}

}  // namespace tonkura
