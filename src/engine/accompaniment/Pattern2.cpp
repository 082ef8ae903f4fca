#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/FileAccompaniment.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Two voices: the fifth and third above (velocity 54) against the root and lower tones
// below (velocity 74). The busiest setting moves on half beats, the next on beats with
// the upper pair on the off-beat; quieter settings play the figure of pattern 1.
void PlayAccompaniment2(PatternContext& context) {
    const int d = context.density;
    if (d < 120) {
        PlayAccompanimentNumber(context, 1);
        return;
    }
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int low = Shift(span.root, -12);
        const int lowFifth = Shift(span.fifth, -12);
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96;
            if (d >= 140) {
                // Half beats: low tone on the beat, the upper pair answering; on the off-beat
                // the lower voice moves to the fifth half the time.
                figure.Note(at, beat % 2 == 0 ? low : lowFifth, 74, 47, end);
                figure.Note(at + 48, span.fifth, 54, 47, end);
                figure.Note(at + 48, span.third, 54, 47, end);
                if (context.Draw(1, 2) == 1) figure.Note(at + 48, lowFifth, 74, 47, end);
            } else {
                // Beats: the root below, the pair on the off-beat, left out one time in six.
                figure.Note(at, low, 74, 94, end);
                if (context.Draw(1, 6) != 1) {
                    figure.Note(at + 48, span.fifth, 54, 47, end);
                    figure.Note(at + 48, span.third, 54, 47, end);
                }
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
