#include "engine/bass/BassPatterns.h"

namespace tonkura {

// A pedal: the first chord's bass note in 192-tick pieces through the whole song, whatever
// the harmony does; the last piece of each chord is held to the chord's end.
void PlayBass2(PatternContext& context) {
    int pedal = 0;
    for (const ChordSpan& span : context.spans()) {
        if (span.bass != 0) {
            pedal = span.bass;
            break;
        }
    }
    if (pedal == 0) return;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        for (int64_t tick = chordStart; tick < end; tick += 192) {
            const bool last = tick + 192 >= end;
            BassNoteBefore(context, tick, pedal, 64, last ? static_cast<int>(end - tick) : 189, end);
        }
        chordStart = end;
    }
}

}  // namespace tonkura
