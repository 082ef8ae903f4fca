/*
 * Reads per-channel values with a fallback for channels beyond their tables, and fills tied grid
 * columns from their neighbours. PropagateGridColumns changes the record in place and leaves the
 * drum grid alone.
 */
#include "styles/StyleParams.h"

namespace tonkura {

int32_t DensityOf(const StyleParams& style, int channel) {
    // The table has twelve entries, so channels 12 to 15, and negative ones, use entry 1.
    const int index = channel >= 0 && channel < kDensityChannels ? channel : 1;
    return style.density[static_cast<size_t>(index)];
}

int32_t OctaveShiftOf(const StyleParams& style, int channel) {
    const int index = channel >= 0 && channel < kOctaveShiftChannels ? channel : 1;
    return style.octaveShift[static_cast<size_t>(index)];
}

namespace {

void CopyColumn(GridBlock& to, int toColumn, const GridBlock& from, int fromColumn) {
    for (int row = 0; row < kGridRows; ++row) {
        to.cells[static_cast<size_t>(row)][static_cast<size_t>(toColumn)] =
            from.cells[static_cast<size_t>(row)][static_cast<size_t>(fromColumn)];
    }
}

}  // namespace

void PropagateGridColumns(StyleParams& style) {
    constexpr int kMelodicBlocks[] = {kGridAccompaniment, kGridSecondAccompaniment, kGridBass, kGridAccompanimentB};
    // One pass is not enough when the tie wraps round. With columns 0 and 15 flagged, the first
    // pass copies 15 to 0 before 15 has taken 14; the second brings 14's cells to 0 as well.
    for (int pass = 0; pass < 2; ++pass) {
        for (const int b : kMelodicBlocks) {
            GridBlock& block = style.rhythmGrid[static_cast<size_t>(b)];
            for (int c = 0; c < kGridColumns; ++c) {
                if (block.tieFlags[static_cast<size_t>(c)] != 1) continue;
                CopyColumn(block, c, block, c == 0 ? kGridColumns - 1 : c - 1);
            }
        }
        if (style.gridMode == 1) {
            GridBlock& first = style.rhythmGrid[kGridAccompaniment];
            GridBlock& second = style.rhythmGrid[kGridAccompanimentB];
            if (first.tieFlags[0] == 1) CopyColumn(first, 0, second, kGridColumns - 1);
            if (second.tieFlags[0] == 1) CopyColumn(second, 0, first, kGridColumns - 1);
        }
    }
}

}  // namespace tonkura
