#pragma once

#include <span>

#include "engine/PatternContext.h"

namespace tonkura {

// The bass patterns by number (BassTable.cpp).
[[nodiscard]] std::span<const PatternEntry> BassPatterns();

void PlayBass10(PatternContext& context);  // figures on eighth steps with scoops
void PlayBass13(PatternContext& context);  // long bass note with a short repeat

}  // namespace tonkura
