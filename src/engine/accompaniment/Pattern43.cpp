#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A rolled chord on every beat (third, fifth and extension an octave down, 2 ticks apart,
// velocity 49) struck again firmer (64) before the next beat: after 44 ticks straight, on
// the last triplet with triplet feel.
void PlayAccompaniment43(PatternContext& context) {
    const int again = context.Triplet() ? 64 : 44;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int tones[3] = {Shift(span.third, -12), Shift(span.fifth, -12), Shift(span.extension, -12)};
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96;
            for (int k = 0; k < 3; ++k) figure.Note(at + 2 * k, tones[k], 49, again - 4 - 2 * k, end);
            for (const int tone : tones) figure.Note(at + again, tone, 64, 96 - again - 4, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
