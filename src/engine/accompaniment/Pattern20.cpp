#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

#define CHORD(at, velocity, length) \
    {at, '3', 0, velocity, length}, {at, '5', 0, velocity, length}, { at, 'T', 0, velocity, length }

// With triplet feel a rolling line: third + 12, the ninth (root + 14), top and fifth.
constexpr ChordHit kTriplet[] = {
    {0, '3', 12, 64, 24}, {32, '9', 12, 64, 24}, {64, 'T', 0, 64, 24}, {96, '5', 0, 64, 24}};
// Chords on the eighths: strong and lighter beats (64, 54) against soft off-beats (42).
constexpr ChordHit kEighths[] = {CHORD(0, 64, 44), CHORD(48, 42, 44), CHORD(96, 54, 44), CHORD(144, 42, 44)};
// Sparser: chords on the beats, strong and soft in turn.
constexpr ChordHit kBeats[] = {CHORD(0, 64, 92), CHORD(96, 42, 92)};

#undef CHORD

}  // namespace

void PlayAccompaniment20(PatternContext& context) {
    if (context.Triplet()) PlayChordGrid(context, {128, kTriplet});
    else if (context.density >= 100) PlayChordGrid(context, {192, kEighths});
    else PlayChordGrid(context, {192, kBeats});
}

}  // namespace tonkura
