#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern.
constexpr PatternEntry kPatterns[] = {
    {1, PlayBass1},
    {2, PlayBass2},
    {3, PlayBass3},
    {4, PlayBass4},
    {5, PlayBass5},
    {6, PlayBass6},
    {7, PlayBass7},
    {8, PlayBass8},
    {9, PlayBass9},
    {10, PlayBass10},
    {11, PlayBass11},
    {12, PlayBass12},
    {13, PlayBass13},
    {14, PlayBass14},
    {15, PlayBass15},
    {16, PlayBass16},
    {17, PlayBass17},
    {18, PlayBass18},
    {19, PlayBass19},
    {20, PlayBass20},
    {21, PlayBass21},
    {22, PlayBass22},
    {23, PlayBass23},
};

}  // namespace

std::span<const PatternEntry> BassPatterns() { return kPatterns; }

}  // namespace tonkura
