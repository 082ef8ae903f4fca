#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

// Per sixteenth of a beat: sounds (velocity 64) or not (velocity 0).
constexpr std::array<std::array<int, 4>, 3> kAccents = {{
    {64, 0, 64, 64},
    {64, 64, 0, 64},
    {64, 0, 0, 64},
}};

}  // namespace

// Root, fifth, third and fifth on the sixteenths of every beat, some of them muted by an
// accent sub-figure drawn for each chord.
void PlayAccompaniment45(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const auto& accents = kAccents[static_cast<size_t>(context.Draw(0, 2))];
        const int tones[4] = {span.root, span.fifth, span.third, span.fifth};
        for (int j = 0; j * 24 < span.length; ++j) {
            figure.Note(start + j * 24, tones[j % 4], accents[static_cast<size_t>(j % 4)], 22, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
