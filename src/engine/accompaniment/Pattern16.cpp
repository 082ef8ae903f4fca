#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A low stride: the root two octaves down on the chord's first beat, then the third and
// the extension an octave down in turn on the following beats, each held a drawn length
// and struck with a drawn strength.
void PlayAccompaniment16(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int upper = span.extension != 0 ? span.extension : span.fifth;
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96;
            if (beat == 0) {
                figure.Note(at, Shift(span.root, -24), context.Draw(60, 76), 88, end);
            } else {
                const int note = Shift(beat % 2 == 1 ? span.third : upper, -12);
                figure.Note(at, note, context.Draw(48, 68), context.Draw(92, 140), end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
