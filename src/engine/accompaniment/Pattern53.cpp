#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A faint high colour: the extension two octaves up (velocity 21) held through each chord;
// chords without an extension stay silent.
void PlayAccompaniment53(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        figure.Note(start, Shift(span.extension, 24), 21, span.length - 8, start + span.length);
    });
    figure.Write();
}

}  // namespace tonkura
