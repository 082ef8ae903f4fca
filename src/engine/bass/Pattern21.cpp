#include "engine/bass/BassPatterns.h"

namespace tonkura {

// An ostinato that ignores the chords: A and G alternately, each a half or a quarter
// note (drawn per chord), whatever the key.
void PlayBass21(PatternContext& context) {
    int next = 0;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        const int length = context.Draw(1, 2) == 1 ? 192 : 96;
        for (int64_t tick = chordStart; tick < end; tick += length) {
            BassNoteBefore(context, tick, next % 2 == 0 ? 45 : 43, 64, length - 3, end);
            ++next;
        }
        chordStart = end;
    }
}

}  // namespace tonkura
