#include <algorithm>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// With triplet feel a soft chord on every triplet eighth (velocity 44) over the root on
// each beat. Straight: chords that answer the melody: as many strokes in a chord as the
// melody has notes there (at least one, at most one an eighth), spread evenly on the
// eighths; a stroke lasts a quarter when the next one is that far away, else an eighth.
void PlayAccompaniment23(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int tones[3] = {span.third, span.fifth, Shift(span.root, 12)};
        if (triplet) {
            for (int j = 0; j * 32 < span.length; ++j) {
                for (const int tone : tones) figure.Note(start + j * 32, tone, 44, 30, end);
                if (j % 3 == 0) figure.Note(start + j * 32, Shift(span.root, -12), 64, 20, end);
            }
            return;
        }
        const int eighths = span.length / 48;
        if (eighths == 0) return;
        const int strokes = std::clamp(CountMelodyOnsets(context.reference, start, end), 1, eighths);
        for (int k = 0; k < strokes; ++k) {
            const int at = k * eighths / strokes * 48;
            const int next = (k + 1) * eighths / strokes * 48;
            const int length = next - at >= 96 ? 94 : 47;
            for (const int tone : tones) figure.Note(start + at, tone, 64, length, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
