#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// High root, rest, fifth, third, rest, fifth, high root, rest on the eighths.
constexpr ChordHit kLine[] = {
    {0, 'R', 12, 64, 47}, {96, '5', 0, 64, 47}, {144, '3', 0, 64, 47}, {240, '5', 0, 64, 47}, {288, 'R', 12, 64, 47},
};

}  // namespace

// A syncopated eighth-note line; a chord change starts it again.
void PlayAccompaniment59(PatternContext& context) { PlayChordGrid(context, {384, kLine}); }

}  // namespace tonkura
