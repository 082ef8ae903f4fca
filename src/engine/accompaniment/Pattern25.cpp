#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Arpeggios. Busy: sixteenths up and down the chord, the direction drawn per half
// measure. Sparse: quarters from the low root. Between: a harp roll of four tones 4 ticks
// apart (root, third and fifth an octave down, then the root) held to the chord's end.
void PlayAccompaniment25(PatternContext& context) {
    const int d = context.density;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        if (d >= 120) {
            const int up[4] = {span.root, span.third, span.fifth, Shift(span.root, 12)};
            for (int half = 0; half * 192 < span.length; ++half) {
                const bool rising = context.Draw(1, 2) == 1;
                for (int k = 0; k < 8; ++k) {
                    const int index = rising ? k % 4 : 3 - k % 4;
                    figure.Note(start + half * 192 + k * 24, up[index], 64, 22, end);
                }
            }
        } else if (d < 60) {
            const int line[4] = {Shift(span.root, -12), Shift(span.fifth, -12), span.third, span.fifth};
            for (int beat = 0; beat * 96 < span.length; ++beat) {
                figure.Note(start + beat * 96, line[beat % 4], 64, 94, end);
            }
        } else {
            const int roll[4] = {Shift(span.root, -12), Shift(span.third, -12), Shift(span.fifth, -12), span.root};
            for (int k = 0; k < 4; ++k) figure.Note(start + 4 * k, roll[k], 64, span.length - 4 * k, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
