#include "engine/bass/BassPatterns.h"

namespace tonkura {

// Short notes a beat: bass, third and fifth on three beats, then a pickup on the fourth
// (the third, and the bass note on its off-beat). A chord that is not whole beats holds
// its bass note.
void PlayBass12(PatternContext& context) {
    const bool triplet = context.Triplet();
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        if (span.length % 96 != 0) {
            BassNoteBefore(context, chordStart, span.bass, 64, span.length - 6, end, 1);
            chordStart = end;
            continue;
        }
        const int third = OrBass(BassThird(span), span);
        const int tones[3] = {span.bass, third, OrBass(BassFifth(span), span)};
        for (int beat = 0; beat < span.length / 96; ++beat) {
            const int64_t tick = chordStart + int64_t{beat} * 96;
            if (beat % 4 == 3) {
                context.out.NoteAt(tick, third, 64, triplet ? 20 : 15);
                context.out.NoteAt(tick + (triplet ? 64 : 48), span.bass, 64, triplet ? 10 : 15);
            } else {
                context.out.NoteAt(tick, tones[beat % 4], 64, 30);
            }
        }
        chordStart = end;
    }
}

}  // namespace tonkura
