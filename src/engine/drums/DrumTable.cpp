#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

// Number -> player. Add a line here for each new pattern.
constexpr PatternEntry kPatterns[] = {
    {1, PlayDrum1},
    {14, PlayDrum14},
};

}  // namespace

std::span<const PatternEntry> DrumPatterns() { return kPatterns; }

}  // namespace tonkura
