#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// With triplet feel a rolling triplet line: third + 12, the ninth (root + 14), extension
// and fifth. Straight: chords on the eighths, strong and lighter beats (64 and 54) against
// soft off-beats (42); at lower density on the beats only.
void PlayAccompaniment20(PatternContext& context) {
    const bool triplet = context.Triplet();
    const bool busy = context.density >= 100;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        if (triplet) {
            const int line[4] = {Shift(span.third, 12), Shift(span.root, 14), TopTone(span), span.fifth};
            for (int j = 0; j * 32 < span.length; ++j) {
                int note = line[j % 4];
                if (note != 0 && WeightAt(span, note) < 4) note = FitToWeight(span, note, 5);
                figure.Note(start + j * 32, note, 64, 24, end);
            }
            return;
        }
        const int step = busy ? 48 : 96;
        for (int j = 0; j * step < span.length; ++j) {
            const int64_t at = start + j * step;
            const bool onBeat = at % 96 == 0;
            const int velocity = !busy ? (j % 2 == 0 ? 64 : 42) : !onBeat ? 42 : (at / 96) % 2 == 0 ? 64 : 54;
            for (const int tone : {span.third, span.fifth, TopTone(span)}) figure.Note(at, tone, velocity, step - 4, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
