#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Up through root, third, fifth and top and back down with a passing sixth (replaced by
// the nearest fitting tone where it does not fit).
constexpr ChordHit kStraight[] = {
    {0, 'R', 0, 64, 47},   {48, '3', 0, 64, 47},  {96, '5', 0, 64, 47},  {144, 'T', 0, 64, 47},
    {192, '5', 0, 64, 47}, {240, '6', 0, 64, 47}, {288, '5', 0, 64, 47}, {336, '3', 0, 64, 47},
};
constexpr ChordHit kTriplet[] = {
    {0, 'R', 0, 64, 30},   {32, '3', 0, 64, 30},  {64, '5', 0, 64, 30},
    {96, 'T', 0, 64, 30},  {128, '6', 0, 64, 30}, {160, '5', 0, 64, 30},
};

}  // namespace

// A repeating broken-chord figure on eighths, or triplet eighths with triplet feel.
void PlayAccompaniment1(PatternContext& context) {
    PlayChordGrid(context, context.Triplet() ? ChordGrid{192, kTriplet} : ChordGrid{384, kStraight});
}

}  // namespace tonkura
