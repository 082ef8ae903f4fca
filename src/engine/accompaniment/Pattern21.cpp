#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// With triplet feel each beat's chord is reached through quick grace notes on the third,
// fifth and high root, 2 ticks apart (8, 6 and 4 long), the chord itself following on the
// beat's second triplet. Straight: the chord on the half measures, its top scooped up
// from below.
void PlayAccompaniment21(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int high = Shift(span.root, 12);
        if (triplet) {
            for (int beat = 0; beat * 96 < span.length; ++beat) {
                const int64_t at = start + beat * 96;
                figure.Note(at, span.third, 64, 8, end);
                figure.Note(at + 2, span.fifth, 64, 6, end);
                figure.Note(at + 4, high, 64, 4, end);
                for (const int tone : {span.third, span.fifth, high}) figure.Note(at + 32, tone, 64, 60, end);
            }
            return;
        }
        for (int half = 0; half * 192 < span.length; ++half) {
            const int64_t at = start + half * 192;
            figure.Note(at, span.third, 64, 180, end);
            figure.Note(at, span.fifth, 64, 180, end);
            figure.Scooped(at, high, 64, 180, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
