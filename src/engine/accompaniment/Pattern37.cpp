#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// High root and fifth together on the second half of every beat and a sixteenth later;
// silence on the beats.
constexpr ChordHit kStraight[] = {
    {48, 'R', 12, 64, 18}, {48, '5', 0, 64, 18}, {72, 'R', 12, 50, 18}, {72, '5', 0, 50, 18},
};
// With triplet feel once, on the beat's last triplet.
constexpr ChordHit kTriplet[] = {{64, 'R', 12, 64, 24}, {64, '5', 0, 64, 24}};

}  // namespace

// Off-beat chops.
void PlayAccompaniment37(PatternContext& context) {
    PlayChordGrid(context, {96, context.Triplet() ? std::span<const ChordHit>(kTriplet) : kStraight});
}

}  // namespace tonkura
