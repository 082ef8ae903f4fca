#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A wandering line: one note a beat drawn from the octaves above the root's octave (12 × 0..2 + 0..11),
// kept to tones that fit the chord in the key, soft and uneven (velocity 34 to 54).
void PlayAccompaniment39(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        if (span.root == 0) return;
        const int base = span.root / 12 * 12;
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            int note = span.root;
            for (int tries = 0; tries < 12; ++tries) {
                const int drawn = base + 12 * context.Draw(0, 2) + context.Draw(0, 11);
                if (WeightAt(span, drawn) >= 8) {
                    note = drawn;
                    break;
                }
            }
            figure.Note(start + beat * 96, note, context.Draw(34, 54), 94, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
