#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "styles/StyleFile.h"
#include "styles/StyleParams.h"
#include "styles/StyleRow.h"

namespace tonkura {

// Writes the preset's fixed step pattern into the record's rhythm grid (and the grid
// fields it names); None does nothing.
void ApplyGridPreset(GridPreset preset, StyleParams& style);
// Writes a preset read from a file: the blocks it names replace the record's, and the grid
// fields it gives are set.
void ApplyGridPreset(const GridPresetDefinition& preset, StyleParams& style);
// Every named preset, in the order of the enumeration.
[[nodiscard]] std::span<const GridPreset> AllGridPresets();

// Helpers for presets: marks cells (row, column) of a block, and flags tie columns.
struct GridCell {
    int row;
    int column;
};
void MarkCells(GridBlock& block, std::initializer_list<GridCell> cells);
void MarkRowsInColumns(GridBlock& block, std::initializer_list<int> rows, std::initializer_list<int> columns);
void FlagTies(GridBlock& block, std::initializer_list<int> columns);

// The same as step texts, one character a column: 'x' marks the rows at that column,
// '-' flags the column as a tie; anything else leaves it alone. Reads like a drum chart:
//   MarkSteps(block, {4, 6, 9}, "..x...x...x...x.");
//   TieSteps(block,             "...-...-...-...-");
void MarkSteps(GridBlock& block, std::initializer_list<int> rows, std::string_view steps);
void TieSteps(GridBlock& block, std::string_view steps);
// Gives drum-grid rows other notes (General MIDI percussion numbers, not note - 35).
void SetDrumNotes(GridBlock& block, std::initializer_list<GridCell> rowNotes);

}  // namespace tonkura
