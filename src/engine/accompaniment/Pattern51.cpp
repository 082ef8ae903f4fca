#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A note drawn on every eighth from the root, third, fifth, top and the root an octave
// down.
void PlayAccompaniment51(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int choices[5] = {span.root, span.third, span.fifth, TopTone(span), Shift(span.root, -12)};
        for (int j = 0; j * 48 < span.length; ++j) {
            figure.Note(start + j * 48, choices[context.Draw(0, 4)], 64, 44, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
