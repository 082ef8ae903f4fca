#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// High stabs: the root two octaves up on the off-beats (velocity 58, 8 to 32 long), now
// and then reached from the neighbour above that fits the key, a sixteenth (triplet
// eighth) before.
void PlayAccompaniment38(PatternContext& context) {
    const int grace = context.Triplet() ? 32 : 24;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int stab = Shift(span.root, 24);
        if (stab == 0) return;
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96 + (context.Triplet() ? 64 : 48);
            if (context.Draw(1, 3) == 1) {
                const int neighbour = StepToWeight(span, stab + 1, 1, 8);
                figure.Note(at - grace, neighbour, 50, grace - 4, end);
            }
            figure.Note(at, stab, 58, context.Draw(8, 32), end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
