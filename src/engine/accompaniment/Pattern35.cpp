#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// The bass note (an octave up) on each beat at velocity 84, answered on the off-beat by
// the third, the high root and the sixth an octave down in turn; each note stops 15 ticks
// before the next.
constexpr ChordHit kCallAndAnswer[] = {
    {0, 'B', 12, 84, 33},   {48, '3', 0, 64, 33},   {96, 'B', 12, 84, 33},  {144, 'R', 12, 64, 33},
    {192, 'B', 12, 84, 33}, {240, '6', -12, 64, 33}, {288, 'B', 12, 84, 33}, {336, '3', 0, 64, 33},
};

}  // namespace

void PlayAccompaniment35(PatternContext& context) { PlayChordGrid(context, {384, kCallAndAnswer}); }

}  // namespace tonkura
