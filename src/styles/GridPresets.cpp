#include "styles/GridPresets.h"

namespace tonkura {

void MarkCells(GridBlock& block, std::initializer_list<GridCell> cells) {
    for (const GridCell& cell : cells) {
        if (cell.row < 0 || cell.row >= kGridRows || cell.column < 0 || cell.column >= kGridColumns) continue;
        block.cells[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = 1;
    }
}

void MarkRowsInColumns(GridBlock& block, std::initializer_list<int> rows, std::initializer_list<int> columns) {
    for (const int row : rows) {
        for (const int column : columns) MarkCells(block, {{row, column}});
    }
}

void FlagTies(GridBlock& block, std::initializer_list<int> columns) {
    for (const int column : columns) {
        if (column >= 0 && column < kGridColumns) block.tieFlags[static_cast<size_t>(column)] = 1;
    }
}

namespace {

// Strummed third, fifth and extension on a two-measure ring of 32 columns.
void AcousticPreset(StyleParams& style) {
    style.gridMode = 1;
    style.gridCarry[0] = 1;
    style.gridStrum[0] = 1;
    GridBlock& first = style.rhythmGrid[kGridAccompaniment];
    MarkRowsInColumns(first, {4, 6, 8}, {0, 4, 10, 14});
    FlagTies(first, {1, 5, 6, 7, 11, 15});
    GridBlock& second = style.rhythmGrid[kGridAccompanimentB];
    MarkRowsInColumns(second, {4, 6, 8}, {0, 2, 6, 12});
    FlagTies(second, {0, 1, 3, 4, 5, 7, 13, 14, 15});
    PropagateGridColumns(style);
}

// A broken chord on the first eight sixteenths, silent after them.
void MysteryCavePreset(StyleParams& style) {
    MarkCells(style.rhythmGrid[kGridAccompaniment], {{2, 0}, {4, 1}, {3, 2}, {5, 3}, {4, 4}, {6, 5}, {6, 7}});
}

}  // namespace

void ApplyGridPreset(GridPreset preset, StyleParams& style) {
    switch (preset) {
        case GridPreset::None: return;
        case GridPreset::Acoustic: AcousticPreset(style); return;
        case GridPreset::MysteryCave: MysteryCavePreset(style); return;
    }
}

}  // namespace tonkura
