#include "engine/accompaniment/AccompanimentPatterns.h"

namespace tonkura {

// With triplet feel: fifth, third and root an octave up in turn on every triplet eighth,
// softly varied. Straight: single chord tones dropped at random on a 20-tick grid.
void PlayAccompaniment17(PatternContext& context) {
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        if (context.Triplet()) {
            const int tones[3] = {span.fifth, span.third, span.root == 0 ? 0 : span.root + 12};
            for (int i = 0; i * 32 < span.length; ++i) {
                const int velocity = 64 - context.Draw(1, 30);
                context.out.NoteAt(chordStart + i * 32, tones[i % 3], velocity, 24);
            }
        } else {
            const int tones[4] = {span.root, span.third, span.fifth, span.extension};
            for (int position = 0; position + 20 <= span.length; position += 20) {
                if (context.Draw(1, 3) != 1) continue;
                const int tone = tones[context.Draw(0, 3)];
                context.out.NoteAt(chordStart + position, tone, 64 - context.Draw(0, 20), 15);
            }
        }
        chordStart += span.length;
    }
}

}  // namespace tonkura
