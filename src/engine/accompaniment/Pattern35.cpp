#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Call and answer: the chord's bass note on each beat (velocity 84), answered on the
// off-beat by the third, the high root and the sixth (fifth + 2, an octave down) in turn;
// each note stops 15 ticks before the next.
void PlayAccompaniment35(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int answers[3] = {span.third, Shift(span.root, 12), Shift(span.fifth, -10)};
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96;
            figure.Note(at, Shift(span.bass, 12), 84, 48 - 15, end);
            figure.Note(at + 48, answers[beat % 3], 64, 48 - 15, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
