/*
 * Copies just the flagged blocks and grid fields, because an unflagged one in the preset's record
 * holds a default that must not replace the style's value.
 */
#include "styles/GridPresets.h"

namespace tonkura {

void ApplyGridPreset(const GridPresetDefinition& preset, StyleParams& style) {
    for (size_t b = 0; b < preset.writesBlock.size(); ++b) {
        if (preset.writesBlock[b]) style.rhythmGrid[b] = preset.record.rhythmGrid[b];
    }
    if (preset.setsMode) style.gridMode = preset.record.gridMode;
    if (preset.setsCarry) style.gridCarry = preset.record.gridCarry;
    if (preset.setsStrum) style.gridStrum = preset.record.gridStrum;
}

}  // namespace tonkura
