#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A quick upward run into each chord, root + 2, + 3, + 7, + 8, + 11 an octave up, 6 ticks
// apart and 4 long, landing on the high root, which is held to the chord's end. A run
// tone that falls outside the key (weight 0) is moved to the nearest tone that fits.
void PlayAccompaniment26(PatternContext& context) {
    constexpr int kRun[5] = {2, 3, 7, 8, 11};
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        if (span.root == 0) return;
        const int64_t end = start + span.length;
        for (int k = 0; k < 5; ++k) {
            int note = span.root + kRun[k];
            if (WeightAt(span, note) == 0) note = FitToWeight(span, note, 5);
            figure.Note(start + 6 * k, note, 64, 4, end);
        }
        figure.Note(start + 30, span.root + 12, 64, span.length - 34, end);
    });
    figure.Write();
}

}  // namespace tonkura
