#include "engine/bass/BassPatterns.h"

namespace tonkura {

// By half measures: half the time one long note (the bass note on the chord's first
// half, the bass note or the fifth later); otherwise a note a beat, the bass note first,
// then the fifth, the octave or a step up the scale that fits the chord well.
void PlayBass4(PatternContext& context) {
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        const int fifth = OrBass(BassFifth(span), span);
        int half = 0;
        for (int64_t block = chordStart; block < end; block += 192, ++half) {
            const int64_t blockEnd = std::min(end, block + 192);
            if (context.Draw(1, 2) == 1) {
                const int note = half == 0 || context.Draw(1, 3) != 1 ? span.bass : fifth;
                BassNoteBefore(context, block, note, half == 0 ? 80 : 70, 189, blockEnd);
                continue;
            }
            int previous = span.bass;
            for (int64_t tick = block; tick < blockEnd; tick += 96) {
                int note = span.bass;
                if (tick != chordStart) {
                    switch (context.Draw(1, 3)) {
                        case 1: note = fifth; break;
                        case 2: note = Octave(span.bass); break;
                        default: note = StepToWeightInRange(span, previous + 1, 1, 8, 28, 60); break;
                    }
                }
                BassNoteBefore(context, tick, note, tick == chordStart ? 80 : 66, 90, blockEnd);
                previous = note;
            }
        }
        chordStart = end;
    }
}

}  // namespace tonkura
