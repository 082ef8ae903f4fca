#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A single pulse on the fifth: the fifth an octave down on the second eighth of every
// beat, the fifth itself on the last one of a measure.
void PlayAccompaniment50(PatternContext& context) {
    const int measure = context.MeasureTicks();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96 + 48;
            const bool last = (at + 48) % measure == 0;
            figure.Note(at, last ? span.fifth : Shift(span.fifth, -12), 64, 40, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
