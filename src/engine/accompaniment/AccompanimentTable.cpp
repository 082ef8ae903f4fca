#include "engine/accompaniment/AccompanimentPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern.
constexpr PatternEntry kPatterns[] = {
    {15, PlayAccompaniment15},
    {17, PlayAccompaniment17},
    {47, PlayAccompaniment47},
};

}  // namespace

std::span<const PatternEntry> AccompanimentPatterns() { return kPatterns; }

}  // namespace tonkura
