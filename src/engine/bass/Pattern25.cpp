#include "engine/bass/BassPatterns.h"

namespace tonkura {

// Two-beat and waltz bass: the root on one (and on three in four-four), the fifth below
// on the next strong beat of the same chord, each held to the next; a chord that enters
// between strong beats gets its root where it enters.
void PlayBass25(PatternContext& context) {
    const int measure = context.MeasureTicks();
    const int half = context.TimeClass() == 0 ? measure / 2 : measure;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        int fifth = OrBass(BassFifth(span), span);
        if (fifth - 12 >= 28) fifth -= 12;
        int hits = 0;
        for (int64_t tick = chordStart; tick < end;) {
            const int64_t next = std::min<int64_t>(end, (tick / half + 1) * half);
            BassNoteBefore(context, tick, hits % 2 == 0 ? span.bass : fifth, hits == 0 ? 90 : 80,
                           static_cast<int>(next - tick), next, 8);
            ++hits;
            tick = next;
        }
        chordStart = end;
    }
}

}  // namespace tonkura
