#include "engine/EngineErrors.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Picked arpeggios: triplet eighths up the chord with triplet feel; in 4/4 eighths that
// answer the bass with drawn chord tones; in 3/4 a waltz line of six eighths a measure.
void PlayAccompaniment13(PatternContext& context) {
    const bool triplet = context.Triplet();
    int timeClass = context.TimeClass();
    if (!triplet && timeClass != 0 && timeClass != 1) {
        context.Report(engine_error::kImpossibleMeter);
        timeClass = 0;
    }
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        if (triplet) {
            const int tones[3] = {Shift(span.root, -12), span.third, span.fifth};
            for (int j = 0; j * 32 < span.length; ++j) figure.Note(start + j * 32, tones[j % 3], 64, 30, end);
            return;
        }
        if (timeClass == 1) {
            const int waltz[6] = {Shift(span.root, -12), span.fifth, TopTone(span), span.third, span.fifth, span.third};
            for (int j = 0; j * 48 < span.length; ++j) figure.Note(start + j * 48, waltz[j % 6], 64, 47, end);
            return;
        }
        for (int j = 0; j * 48 < span.length; ++j) {
            if (j % 2 == 0) {
                figure.Note(start + j * 48, j % 4 == 0 ? Shift(span.root, -12) : Shift(span.fifth, -12), 64, 47, end);
            } else {
                constexpr char kUpper[3] = {'3', '5', 'T'};
                figure.Note(start + j * 48, ToneOf(span, kUpper[context.Draw(0, 2)]), 56, 47, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
