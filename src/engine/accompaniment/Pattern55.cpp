#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A bright eighth pulse an octave up: the fifth (velocity 84) and the root (64) in turn
// every eighth, short; with triplet feel the pair is swung, the root on the last triplet.
void PlayAccompaniment55(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int j = 0; j * 48 < span.length; ++j) {
            const bool first = j % 2 == 0;
            const int64_t at = start + (triplet && !first ? j / 2 * 96 + 64 : j * 48);
            figure.Note(at, first ? Shift(span.fifth, 12) : Shift(span.root, 12), first ? 84 : 64, 15, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
