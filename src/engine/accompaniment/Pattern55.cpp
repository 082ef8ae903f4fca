#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// The fifth (velocity 84) and the root (64) an octave up in turn every eighth, short.
constexpr ChordHit kStraight[] = {{0, '5', 12, 84, 15}, {48, 'R', 12, 64, 15}};
// With triplet feel the pair swung, the root on the beat's last triplet.
constexpr ChordHit kTriplet[] = {{0, '5', 12, 84, 15}, {64, 'R', 12, 64, 15}};

}  // namespace

// A bright eighth pulse.
void PlayAccompaniment55(PatternContext& context) {
    PlayChordGrid(context, {96, context.Triplet() ? std::span<const ChordHit>(kTriplet) : kStraight});
}

}  // namespace tonkura
