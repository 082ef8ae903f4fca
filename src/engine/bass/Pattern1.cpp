#include "engine/bass/BassPatterns.h"

namespace tonkura {

// Pulses on the bass note: eighths on a chord that is not whole beats, quarters, or
// halves when the chord has an even number of beats; odd pulses doubled an octave up.
void PlayBass1(PatternContext& context) {
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int length = span.length;
        int count = length / 48;
        int spacing = 48;
        int duration = 47;
        if (length % 96 == 0) {
            count = length / 96;
            spacing = 96;
            duration = 94;
            if (count >= 2 && count % 2 == 0) {
                count = length / 192;
                spacing = 192;
                duration = 188;
            }
        }
        if (count == 0 && length > 3) {
            // Shorter than an eighth: one note for the chord.
            count = 1;
            duration = length - 1;
        }
        for (int i = 0; i < count; ++i) {
            const int64_t tick = chordStart + int64_t{i} * spacing;
            context.out.NoteAt(tick, span.bass, 64, duration);
            if (i % 2 == 0) context.out.NoteAt(tick, Octave(span.bass), 64, duration);
        }
        chordStart += length;
    }
}

}  // namespace tonkura
