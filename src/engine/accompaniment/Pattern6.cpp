#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// With triplet feel the root climbs three octaves on each beat's triplets. Straight: root
// and fifth alternate on 32nd-note steps, swelling through each beat (44, 46, ... 58), with
// a drawn scale note of the chord at velocity 69 on the beat's last eighth.
void PlayAccompaniment6(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        if (triplet) {
            for (int j = 0; j * 32 < span.length; ++j) {
                figure.Note(start + j * 32, Shift(span.root, 12 * (j % 3)), 64, 28, end);
            }
            return;
        }
        for (int j = 0; j * 12 < span.length; ++j) {
            const int inBeat = j % 8;
            if (inBeat == 6) {
                // A note of weight 9 drawn within the octave above the root.
                int note = span.root;
                for (int tries = 0; tries < 12; ++tries) {
                    const int drawn = Shift(span.root, context.Draw(0, 11));
                    if (WeightAt(span, drawn) >= 9) {
                        note = drawn;
                        break;
                    }
                }
                figure.Note(start + j * 12, note, 69, 15, end);
            } else if (inBeat != 7) {
                figure.Note(start + j * 12, inBeat % 2 == 0 ? span.root : span.fifth, 44 + 2 * inBeat, 11, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
