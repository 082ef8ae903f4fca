#pragma once

#include "styles/StyleParams.h"
#include "styles/StyleRow.h"

namespace tonkura {

// Writes the preset's fixed step pattern into the record's rhythm grid (and the grid
// fields it names); None does nothing.
void ApplyGridPreset(GridPreset preset, StyleParams& style);

// Helpers for presets: marks cells (row, column) of a block, and flags tie columns.
struct GridCell {
    int row;
    int column;
};
void MarkCells(GridBlock& block, std::initializer_list<GridCell> cells);
void MarkRowsInColumns(GridBlock& block, std::initializer_list<int> rows, std::initializer_list<int> columns);
void FlagTies(GridBlock& block, std::initializer_list<int> columns);

}  // namespace tonkura
