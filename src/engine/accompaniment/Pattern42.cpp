#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Third and extension an octave down under the fifth, 184 long, every half measure.
constexpr ChordHit kChords[] = {{0, '3', -12, 64, 184}, {0, 'E', -12, 64, 184}, {0, '5', 0, 64, 184}};
// The pickup on the root on the chord's last eighth.
constexpr ChordHit kPickup[] = {{0, 'R', 0, 58, 47}};

}  // namespace

void PlayAccompaniment42(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        PlayChordGrid(figure, span, start, span.length, {192, kChords});
        if (span.length >= 96) PlayChordGrid(figure, span, start + span.length - 48, 48, {48, kPickup});
    });
    figure.Write();
}

}  // namespace tonkura
