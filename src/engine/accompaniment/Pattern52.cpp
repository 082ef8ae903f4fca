#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// The extension an octave down on every half measure, answered by the fifth after a drawn
// gap (a beat or a beat and a half); each note lasts until just before the next.
void PlayAccompaniment52(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int call = span.extension != 0 ? Shift(span.extension, -12) : Shift(span.third, -12);
        for (int half = 0; half * 192 < span.length; ++half) {
            const int64_t at = start + half * 192;
            const int gap = context.Draw(1, 2) == 1 ? 96 : 144;
            figure.Note(at, call, 64, gap - 4, end);
            figure.Note(at + gap, span.fifth, 56, 192 - gap - 4, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
