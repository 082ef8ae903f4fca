#include "engine/bass/BassPatterns.h"

namespace tonkura {

// A walking line, one note a beat: the bass note on the chord's first beat (sometimes
// scooped up into), then chord tones and scale steps over the chord's weights, and on
// the chord's last beat a step that leads to the next chord's bass note.
void PlayBass8(PatternContext& context) {
    const auto spans = context.spans();
    int64_t chordStart = 0;
    for (size_t s = 0; s < spans.size(); ++s) {
        const ChordSpan& span = spans[s];
        const int64_t end = chordStart + span.length;
        const int nextBass = s + 1 < spans.size() && spans[s + 1].bass != 0 ? spans[s + 1].bass : span.bass;
        int note = span.bass;
        for (int64_t tick = chordStart; tick < end; tick += 96) {
            if (tick == chordStart) {
                note = span.bass;
                if (note > 0 && end - tick > 96 && context.Draw(1, 3) == 1) {
                    context.out.ScoopedNoteAt(tick, note, 76, 90, 24);
                    continue;
                }
            } else if (tick + 96 >= end && span.length >= 192) {
                // Lead into the next chord from a scale step above or below.
                const int step = context.Draw(1, 2) == 1 ? 1 : -1;
                note = StepToWeightInRange(span, nextBass - step, -step, 5, 28, 60);
            } else {
                switch (context.Draw(1, 3)) {
                    case 1: note = OrBass(BassFifth(span), span); break;
                    case 2: note = OrBass(BassThird(span), span); break;
                    default: note = StepToWeightInRange(span, note + 2, 1, 8, 28, 60); break;
                }
            }
            BassNoteBefore(context, tick, note, tick == chordStart ? 76 : 66, 90, end);
        }
        chordStart = end;
    }
}

}  // namespace tonkura
