#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Third and fifth an octave down entering after a rest of 38 ticks and held: on every half
// measure, or with triplet feel on every beat.
constexpr ChordHit kStraight[] = {{38, '3', -12, 60, 152}, {38, '5', -12, 60, 152}};
constexpr ChordHit kTriplet[] = {{38, '3', -12, 60, 56}, {38, '5', -12, 60, 56}};

}  // namespace

void PlayAccompaniment36(PatternContext& context) {
    PlayChordGrid(context, context.Triplet() ? ChordGrid{96, kTriplet} : ChordGrid{192, kStraight});
}

}  // namespace tonkura
