#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Chord tones drawn at random within two octaves around the root on every sixteenth
// (triplet eighth with triplet feel); a tone that would repeat the one before is silent.
void PlayAccompaniment7(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 24;
    CFigure figure(context);
    int previous = 0;
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        for (int j = 0; j * step < span.length; ++j) {
            constexpr char kTones[4] = {'R', '3', '5', 'E'};
            const int tone = ToneOf(span, kTones[context.Draw(0, 3)]);
            const int note = Shift(tone, 12 * context.Draw(-1, 0));
            if (note != previous) figure.Note(start + j * step, note, 64, 15, start + span.length);
            previous = note;
        }
    });
    figure.Write();
}

}  // namespace tonkura
