#include "engine/bass/BassPatterns.h"

namespace tonkura {

// A melodic line: from the bass note at each chord it moves up or down to the nearest
// chord tones, a quarter or two eighths a beat, sometimes repeating or leaping an octave,
// turning back at the edges of the bass range.
void PlayBass7(PatternContext& context) {
    constexpr int kLowest = 28;
    constexpr int kHighest = 57;
    int direction = 1;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        int note = span.bass;
        bool first = true;
        for (int64_t beat = chordStart; beat < end; beat += 96) {
            const bool split = context.Draw(1, 3) == 1;
            for (int part = 0; part < (split ? 2 : 1); ++part) {
                const int64_t tick = beat + part * 48;
                if (!first && note != 0) {
                    switch (context.Draw(1, 6)) {
                        case 1: break;  // repeat
                        case 2: note += note + 12 <= kHighest ? 12 : -12; break;
                        default: {
                            if (context.Draw(1, 4) == 1) direction = -direction;
                            int next = NearestChordTone(span, note + direction, direction);
                            if (next < kLowest || next > kHighest) {
                                direction = -direction;
                                next = NearestChordTone(span, note + direction, direction);
                            }
                            if (next >= kLowest && next <= kHighest) note = next;
                            break;
                        }
                    }
                }
                first = false;
                BassNoteBefore(context, tick, note, part == 0 ? 72 : 60, split ? 44 : 90, end);
            }
        }
        chordStart = end;
    }
}

}  // namespace tonkura
