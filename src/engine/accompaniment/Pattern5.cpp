#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// With triplet feel a shuffle comp per beat: fifth and root on the beat, third and root
// on the last triplet. Straight: a chord chopped on every sixteenth, short and bright
// (tones above note 80 an octave down).
void PlayAccompaniment5(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        if (triplet) {
            for (int beat = 0; beat * 96 < span.length; ++beat) {
                const int64_t at = start + beat * 96;
                figure.Note(at, span.fifth, 84, 60, end);
                figure.Note(at, span.root, 84, 60, end);
                figure.Note(at + 64, span.third, 84, 28, end);
                figure.Note(at + 64, span.root, 84, 28, end);
            }
            return;
        }
        for (int step = 0; step * 24 < span.length; ++step) {
            for (const int tone : {span.root, span.third, span.fifth}) {
                figure.Note(start + step * 24, tone > 80 ? tone - 12 : tone, 84, 8, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
