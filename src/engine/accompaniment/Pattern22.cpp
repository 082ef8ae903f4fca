#include <algorithm>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Fifth, third and high root on the eighths: held a little on the beat, clipped after it.
constexpr ChordHit kEighths[] = {
    {0, '5', 0, 64, 40},  {0, '3', 0, 64, 40},  {0, 'R', 12, 64, 40},
    {48, '5', 0, 52, 20}, {48, '3', 0, 52, 20}, {48, 'R', 12, 52, 20},
};
// The short repeat a sixteenth after the off-beat.
constexpr ChordHit kRepeat[] = {{72, '5', 0, 46, 16}, {72, '3', 0, 46, 16}, {72, 'R', 12, 46, 16}};

}  // namespace

// Three-voice chords on the eighths; at high density a short repeat is drawn per beat.
void PlayAccompaniment22(PatternContext& context) {
    const bool busy = context.density >= 120;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        PlayChordGrid(figure, span, start, span.length, {96, kEighths});
        for (int beat = 0; busy && beat * 96 < span.length; ++beat) {
            if (context.Draw(1, 2) == 1) {
                PlayChordGrid(figure, span, start + beat * 96, std::min(96, span.length - beat * 96), {96, kRepeat});
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
