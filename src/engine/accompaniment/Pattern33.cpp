#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A low, heavy chord on every half measure (root an octave down, extension two octaves
// down and the fifth two octaves down, now and then the sixth in its place) at velocity
// 84, with the third an octave down on the off-beats between.
void PlayAccompaniment33(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int half = 0; half * 192 < span.length; ++half) {
            const int64_t at = start + half * 192;
            const int fifth = Shift(span.fifth, context.Draw(1, 4) == 1 ? -22 : -24);
            for (const int tone : {Shift(span.root, -12), Shift(span.extension, -24), fifth}) {
                figure.Note(at, tone, 84, 90, end);
            }
            figure.Note(at + 48, Shift(span.third, -12), 64, 40, end);
            figure.Note(at + 144, Shift(span.third, -12), 64, 40, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
