#include <algorithm>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Bass (an octave up), third, fifth and third on the eighths.
constexpr ChordHit kHalves[] = {
    {0, 'B', 12, 64, 46}, {48, '3', 0, 64, 46}, {96, '5', 0, 64, 46}, {144, '3', 0, 64, 46}};
// Bass, third, fifth, high root, fifth and third on the triplet eighths.
constexpr ChordHit kThirds[] = {{0, 'B', 12, 64, 30},  {32, '3', 0, 64, 30},  {64, '5', 0, 64, 30},
                                {96, 'R', 12, 64, 30}, {128, '5', 0, 64, 30}, {160, '3', 0, 64, 30}};

}  // namespace

// A figure of half or third beats drawn for every half measure.
void PlayAccompaniment32(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        for (int half = 0; half * 192 < span.length; ++half) {
            const ChordGrid grid = context.Draw(1, 2) == 1 ? ChordGrid{192, kHalves} : ChordGrid{192, kThirds};
            const int from = half * 192;
            PlayChordGrid(figure, span, start + from, std::min(192, span.length - from), grid);
        }
    });
    figure.Write();
}

}  // namespace tonkura
