#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A broken chord rising over an octave and back on eighths (triplet eighths with triplet
// feel), each note's strength drawn from three levels so the line breathes.
void PlayAccompaniment9(PatternContext& context) {
    const bool triplet = context.Triplet();
    const int step = triplet ? 32 : 48;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int straight[4] = {Shift(span.root, -12), Shift(span.fifth, -12), span.third, Shift(span.fifth, -12)};
        const int swung[3] = {Shift(span.root, -12), Shift(span.fifth, -12), span.third};
        for (int j = 0; j * step < span.length; ++j) {
            constexpr int kLevels[3] = {52, 64, 76};
            const int note = triplet ? swung[j % 3] : straight[j % 4];
            figure.Note(start + j * step, note, kLevels[context.Draw(0, 2)], triplet ? 30 : 47, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
