/*
 * Plays a repeating 16-step rhythm over the chords, drawing a chord tone at random for each hit
 * and collecting the notes in a figure that is written once at the end.
 */
#include "engine/accompaniment/AccompanimentGrid16.h"

#include "engine/accompaniment/Figure.h"

namespace tonkura {

void PlayDrawnGrid16(PatternContext& context, const bool (&hits)[16], int velocity) {
    const int step = context.Triplet() ? 32 : 24;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        // The index counts from the song's start, rounded up to the chord: at 24 ticks, a chord at
        // 100 begins with index 5, tick 120.
        for (int64_t index = (start + step - 1) / step; index * step < end; ++index) {
            if (!hits[index % 16]) continue;
            int note = 0;
            switch (context.Draw(1, 4)) {
                case 1: note = span.root == 0 ? 0 : StepToWeight(span, span.root + 1, 1, 8); break;
                case 2: note = context.Draw(1, 2) == 1 ? span.root : span.third; break;
                case 3: note = span.fifth; break;
                default: note = span.extension != 0 ? span.extension : span.fifth; break;
            }
            figure.Note(index * step, note, velocity, 15, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
