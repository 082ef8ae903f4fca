#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Root and fifth an octave down: with triplet feel a shuffled pair on every beat (the
// fifth on the last triplet); straight, each held for a half measure.
void PlayAccompaniment27(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int root = Shift(span.root, -12);
        const int fifth = Shift(span.fifth, -12);
        if (triplet) {
            for (int beat = 0; beat * 96 < span.length; ++beat) {
                figure.Note(start + beat * 96, root, 64, 29, end);
                figure.Note(start + beat * 96 + 64, fifth, 60, 26, end);
            }
            return;
        }
        for (int half = 0; half * 192 < span.length; ++half) {
            figure.Note(start + half * 192, half % 2 == 0 ? root : fifth, 64, half % 2 == 0 ? 189 : 186, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
