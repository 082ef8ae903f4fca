#pragma once

#include <span>

#include "styles/StyleRow.h"

namespace tonkura {

// The styles of each category, one file a category.
[[nodiscard]] std::span<const StyleRow> PopsOverseasStyles();  // category 0
[[nodiscard]] std::span<const StyleRow> PopsJapanStyles();  // category 1
[[nodiscard]] std::span<const StyleRow> JazzStyles();  // category 2
[[nodiscard]] std::span<const StyleRow> ClassicalStyles();  // category 3
[[nodiscard]] std::span<const StyleRow> EthnicEastStyles();  // category 4
[[nodiscard]] std::span<const StyleRow> EthnicWestStyles();  // category 5
[[nodiscard]] std::span<const StyleRow> GameMusicStyles();  // category 6
[[nodiscard]] std::span<const StyleRow> HealingStyles();  // category 7
[[nodiscard]] std::span<const StyleRow> TechnoStyles();  // category 8

}  // namespace tonkura
