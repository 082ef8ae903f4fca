#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern.
constexpr PatternEntry kPatterns[] = {
    {10, PlayBass10},
    {13, PlayBass13},
};

}  // namespace

std::span<const PatternEntry> BassPatterns() { return kPatterns; }

}  // namespace tonkura
