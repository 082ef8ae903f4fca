#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A syncopated eighth-note line over the measure: high root, rest, fifth, third, rest,
// fifth, high root, rest; a chord change starts the figure again.
void PlayAccompaniment59(PatternContext& context) {
    constexpr char kLine[8] = {'H', '.', '5', '3', '.', '5', 'H', '.'};
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        for (int j = 0; j * 48 < span.length; ++j) {
            const char letter = kLine[j % 8];
            const int note = letter == 'H' ? Shift(span.root, 12) : ToneOf(span, letter);
            figure.Note(start + j * 48, note, 64, 47, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
