#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Octaves: the root and the root an octave up in turn on every sixteenth (triplet eighth
// with triplet feel), the upper one lighter.
void PlayAccompaniment31(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 24;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        for (int j = 0; j * step < span.length; ++j) {
            const bool low = j % 2 == 0;
            figure.Note(start + j * step, low ? span.root : Shift(span.root, 12), low ? 64 : 54, step - 4,
                        start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
