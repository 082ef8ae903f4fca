#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Shuffle comp per beat: fifth and root on the beat, third and root on the last triplet.
constexpr ChordHit kTriplet[] = {
    {0, '5', 0, 84, 60}, {0, 'R', 0, 84, 60}, {64, '3', 0, 84, 28}, {64, 'R', 0, 84, 28},
};
// The chord chopped short on every sixteenth.
constexpr ChordHit kStraight[] = {
    {0, 'R', 0, 84, 8}, {0, '3', 0, 84, 8}, {0, '5', 0, 84, 8},
};

}  // namespace

// With triplet feel a shuffle comp; straight, sixteenth chord chops, bright and short
// (a tone above note 80 an octave down).
void PlayAccompaniment5(PatternContext& context) {
    if (context.Triplet()) {
        PlayChordGrid(context, {96, kTriplet});
        return;
    }
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        ChordSpan low = span;
        for (int32_t* tone : {&low.root, &low.third, &low.fifth}) {
            if (*tone > 80) *tone -= 12;
        }
        PlayChordGrid(figure, low, start, span.length, {24, kStraight});
    });
    figure.Write();
}

}  // namespace tonkura
