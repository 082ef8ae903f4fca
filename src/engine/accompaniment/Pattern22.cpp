#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Three-voice chords on the eighths, the one on the beat held a little longer than the
// clipped one after it; at high density a short sixteenth repeat is drawn in between.
void PlayAccompaniment22(PatternContext& context) {
    const bool busy = context.density >= 120;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int tones[3] = {span.fifth, span.third, Shift(span.root, 12)};
        for (int j = 0; j * 48 < span.length; ++j) {
            const int64_t at = start + j * 48;
            const bool onBeat = j % 2 == 0;
            for (const int tone : tones) figure.Note(at, tone, onBeat ? 64 : 52, onBeat ? 40 : 20, end);
            if (busy && !onBeat && context.Draw(1, 2) == 1) {
                for (const int tone : tones) figure.Note(at + 24, tone, 46, 16, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
