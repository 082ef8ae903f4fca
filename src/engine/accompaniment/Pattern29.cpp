#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// The third an octave down and the root alternating on the eighths, and on a chord's last
// eighth a pickup on the next chord's root; velocity 74, or 54 when sparse.
void PlayAccompaniment29(PatternContext& context) {
    const int velocity = context.density > 60 ? 74 : 54;
    const auto spans = context.spans();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t index) {
        const int64_t end = start + span.length;
        const int eighths = span.length / 48;
        const ChordSpan& next = index + 1 < spans.size() ? spans[index + 1] : span;
        for (int j = 0; j < eighths; ++j) {
            int note = j % 2 == 0 ? Shift(span.third, -12) : span.root;
            if (j == eighths - 1 && eighths > 1) note = next.root;
            figure.Note(start + j * 48, note, velocity, 47, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
