#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Held thirds and fifths an octave down that enter late: after a rest of 38 ticks on every
// half measure, or with triplet feel on every beat.
void PlayAccompaniment36(PatternContext& context) {
    const int block = context.Triplet() ? 96 : 192;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int k = 0; k * block < span.length; ++k) {
            const int64_t at = start + k * block + 38;
            figure.Note(at, Shift(span.third, -12), 60, block - 40, end);
            figure.Note(at, Shift(span.fifth, -12), 60, block - 40, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
