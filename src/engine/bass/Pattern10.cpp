#include "engine/bass/BassPatterns.h"

namespace tonkura {

// A figure per chord on eighth steps (triplet eighths with triplet feel): the bass note on
// the strong steps, the fifth and third below on the weak ones, the chord's first note
// sometimes scooped.
void PlayBass10(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 48;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int b = span.bass;
        const int fifth = span.fifth == 0 ? b : span.fifth - 24;
        const int third = span.third == 0 ? b : span.third - 24;
        const int steps = span.length / step;
        for (int j = 0; j < steps; ++j) {
            int note = b;
            int velocity = 64;
            switch (j % 4) {
                case 0: velocity = j == 0 ? 80 : 70; break;
                case 1: note = context.Draw(1, 3) == 1 ? b + 12 : b; break;
                case 2: note = fifth; break;
                default: note = context.Draw(1, 2) == 1 ? third : b; break;
            }
            const int64_t start = chordStart + int64_t{j} * step;
            if (j == 0 && context.Draw(1, 4) == 1) {
                context.out.ScoopedNoteAt(start, note, velocity, step - 3, step / 4);
            } else {
                context.out.NoteAt(start, note, velocity, step - 3);
            }
        }
        // A remainder shorter than a step keeps the bass note.
        const int rest = span.length - steps * step;
        if (rest > 3) context.out.NoteAt(chordStart + int64_t{steps} * step, b, 60, rest - 3);
        chordStart += span.length;
    }
}

}  // namespace tonkura
