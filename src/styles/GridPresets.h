#pragma once

#include "styles/StyleFile.h"
#include "styles/StyleParams.h"

namespace tonkura {

// The shipped presets' file, beside the style files.
inline constexpr std::string_view kGridPresetFileName = "grid_presets.toml";

// Writes a preset read from a file: the blocks it names replace the record's, and the grid
// fields it gives are set.
void ApplyGridPreset(const GridPresetDefinition& preset, StyleParams& style);

}  // namespace tonkura
