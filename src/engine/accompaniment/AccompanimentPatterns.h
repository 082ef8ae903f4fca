#pragma once

#include <span>

#include "engine/PatternContext.h"

namespace tonkura {

// The accompaniment patterns by number (AccompanimentTable.cpp).
[[nodiscard]] std::span<const PatternEntry> AccompanimentPatterns();

// One function a pattern, each in its own file.
void PlayAccompaniment15(PatternContext& context);  // root and fifth low, with a pickup
void PlayAccompaniment17(PatternContext& context);  // chord tones on a loose grid
void PlayAccompaniment47(PatternContext& context);  // the style's own rhythm grid

}  // namespace tonkura
