#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// For every half measure a drawn figure: bass, third, fifth and third on the eighths, or
// bass, third, fifth, high root, fifth and third on the triplet eighths.
void PlayAccompaniment32(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int bass = Shift(span.bass, 12);
        for (int half = 0; half * 192 < span.length; ++half) {
            const int64_t at = start + half * 192;
            if (context.Draw(1, 2) == 1) {
                const int line[4] = {bass, span.third, span.fifth, span.third};
                for (int k = 0; k < 4; ++k) figure.Note(at + k * 48, line[k], 64, 46, end);
            } else {
                const int line[6] = {bass, span.third, span.fifth, Shift(span.root, 12), span.fifth, span.third};
                for (int k = 0; k < 6; ++k) figure.Note(at + k * 32, line[k], 64, 30, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
