#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Triplets: three chord tones on the triplet eighths of every beat (31 long), rising
// from the root on one beat and from the third on the next.
void PlayAccompaniment58(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int rising[2][3] = {{span.root, span.third, span.fifth}, {span.third, span.fifth, Shift(span.root, 12)}};
        for (int j = 0; j * 32 < span.length; ++j) {
            const int beat = j / 3;
            figure.Note(start + j * 32, rising[beat % 2][j % 3], 64, 31, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
