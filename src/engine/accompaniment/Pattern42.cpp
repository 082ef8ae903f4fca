#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Half-measure chords of the third and extension an octave down under the fifth (184
// long), and on the chord's last eighth a pickup on the root.
void PlayAccompaniment42(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int half = 0; half * 192 < span.length; ++half) {
            for (const int tone : {Shift(span.third, -12), Shift(span.extension, -12), span.fifth}) {
                figure.Note(start + half * 192, tone, 64, 184, end);
            }
        }
        if (span.length >= 96) figure.Note(end - 48, span.root, 58, 47, end);
    });
    figure.Write();
}

}  // namespace tonkura
