#include "engine/bass/BassPatterns.h"

namespace tonkura {

// Two notes a beat, a long one and a short echo: the bass note, the fifth on the even
// beats (2, 4, ...). A chord that is not whole beats holds its bass note.
void PlayBass15(PatternContext& context) {
    const bool triplet = context.Triplet();
    const int longLength = triplet ? 54 : 62;
    const int echoAt = triplet ? 64 : 72;
    const int echoLength = triplet ? 22 : 14;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        if (span.length % 96 != 0) {
            BassNoteBefore(context, chordStart, span.bass, 64, span.length - 6, end, 1);
            chordStart = end;
            continue;
        }
        const int fifth = OrBass(BassFifth(span), span);
        for (int beat = 0; beat < span.length / 96; ++beat) {
            const int64_t tick = chordStart + int64_t{beat} * 96;
            const int note = beat % 2 == 1 ? fifth : span.bass;
            context.out.NoteAt(tick, note, 64, longLength);
            context.out.NoteAt(tick + echoAt, note, 64, echoLength);
        }
        chordStart = end;
    }
}

}  // namespace tonkura
