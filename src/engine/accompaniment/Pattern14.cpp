#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Fifth, extension and third held through each measure; in the second measure of a long
// chord the sixth (fifth + 2) colours in for half of it.
constexpr ChordHit kPad[] = {
    {0, '5', 0, 64, 376},   {0, 'E', 0, 64, 376},   {0, '3', 0, 64, 376},
    {384, '5', 0, 64, 376}, {384, 'E', 0, 64, 376}, {384, '3', 0, 64, 376}, {384, '6', 0, 56, 184},
};

}  // namespace

// A sustained pad.
void PlayAccompaniment14(PatternContext& context) { PlayChordGrid(context, {768, kPad}); }

}  // namespace tonkura
