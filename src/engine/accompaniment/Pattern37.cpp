#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Off-beat chops: root and fifth together on the second half of every beat and again a
// sixteenth later (with triplet feel once, on the beat's last triplet); silence on the
// beats.
void PlayAccompaniment37(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int high = Shift(span.root, 12);
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96;
            if (triplet) {
                figure.Note(at + 64, high, 64, 24, end);
                figure.Note(at + 64, span.fifth, 64, 24, end);
                continue;
            }
            for (const int offset : {48, 72}) {
                figure.Note(at + offset, high, offset == 48 ? 64 : 50, 18, end);
                figure.Note(at + offset, span.fifth, offset == 48 ? 64 : 50, 18, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
