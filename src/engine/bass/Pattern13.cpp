#include "engine/bass/BassPatterns.h"

namespace tonkura {

// Up to a density of 110: the chord's bass note held, with a short repeat on the last
// step (in 3/4 and on whole measures sometimes a walk or a split). Above: root, third and
// fifth an octave down on three steps, then the root held.
void PlayBass13(PatternContext& context) {
    const int k = context.Triplet() ? 32 : 24;
    int32_t pending = 0;
    for (const ChordSpan& span : context.spans()) {
        const int length = span.length;
        const int b = span.bass;
        if (context.density > 110) {
            if (length > 3 * k && span.root != 0) {
                context.out.Note(pending, span.root - 12, 64, k - 3);
                context.out.Note(k, span.third == 0 ? 0 : span.third - 12, 64, k - 3);
                context.out.Note(k, span.fifth == 0 ? 0 : span.fifth - 12, 64, k - 3);
                context.out.Note(k, span.root, 64, length - 3 * k - 3);
                pending = length - 3 * k;
            } else {
                context.out.Note(pending, b, 64, length - 3);
                pending = length;
            }
            continue;
        }
        const int eighths = length / 48;
        if (eighths == 6 && context.Draw(1, 4) == 1) {
            context.out.Note(pending, b, 64, 93);
            context.out.Note(96, b == 0 ? 0 : b + 2, 64, 93);
            context.out.Note(96, span.third == 0 ? 0 : span.third - 24, 64, 93);
            pending = 96;
        } else if (eighths == 6 && context.Draw(1, 4) == 1) {
            context.out.Note(pending, b, 64, 189 - k);
            context.out.Note(192 - k, b, 64, k - 3);
            context.out.Note(k, b, 64, 93);
            pending = 96;
        } else if (eighths == 12 && context.Draw(1, 2) == 1) {
            const int half = length / 2 - k;
            context.out.Note(pending, b, 64, half - 3);
            context.out.Note(half, b, 64, k - 3);
            context.out.Note(k, b, 64, half - 3);
            context.out.Note(half, b, 64, k - 3);
            pending = k;
        } else if (length > k) {
            context.out.Note(pending, b, 64, length - k - 3);
            context.out.Note(length - k, b, 64, k - 3);
            pending = k;
        } else {
            context.out.Note(pending, b, 64, length - 3);
            pending = length;
        }
    }
}

}  // namespace tonkura
