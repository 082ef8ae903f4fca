#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "styles/CStyleCatalogue.h"
#include "styles/GridPresets.h"
#include "styles/StyleLibrary.h"

namespace tonkura {
namespace {

StyleParams Defaults() {
    CRandom random(1);
    StyleParams style;
    ApplyStyleDefaults(style, random);
    return style;
}

bool HasCells(const GridBlock& block) {
    for (const auto& row : block.cells) {
        for (const int32_t cell : row) {
            if (cell == 1) return true;
        }
    }
    return false;
}

int LastMarkedColumn(const GridBlock& block) {
    int last = -1;
    for (const auto& row : block.cells) {
        for (int column = 0; column < kGridColumns; ++column) {
            if (row[static_cast<size_t>(column)] == 1) last = std::max(last, column);
        }
    }
    return last;
}

TEST(GridPresets, EachWritesCellsAndLeavesNoTieUnpropagated) {
    const StyleParams defaults = Defaults();
    for (const GridPreset preset : AllGridPresets()) {
        SCOPED_TRACE(static_cast<int>(preset));
        StyleParams style = defaults;
        ApplyGridPreset(preset, style);
        bool any = false;
        for (const GridBlock& block : style.rhythmGrid) any = any || HasCells(block);
        EXPECT_TRUE(any);
        // A preset that flags ties must have copied its columns already: running the
        // propagation once more changes nothing.
        StyleParams again = style;
        PropagateGridColumns(again);
        EXPECT_EQ(again.rhythmGrid, style.rhythmGrid);
    }
}

GridPresetFileContents ShippedPresets() {
    return ReadGridPresetFile(std::string(TONKURA_STYLE_DATA) + "/grid_presets.toml");
}

// The presets of the file write what the routines of the same commit write.
TEST(GridPresets, FileEqualsTheRoutines) {
    const GridPresetFileContents contents = ShippedPresets();
    EXPECT_TRUE(contents.problems.empty()) << contents.problems.front().message;
    ASSERT_EQ(contents.presets.size(), AllGridPresets().size());
    const StyleParams defaults = Defaults();
    for (size_t i = 0; i < contents.presets.size(); ++i) {
        SCOPED_TRACE(contents.presets[i].name);
        StyleParams fromCode = defaults;
        ApplyGridPreset(AllGridPresets()[i], fromCode);
        StyleParams fromFile = defaults;
        ApplyGridPreset(contents.presets[i], fromFile);
        EXPECT_EQ(fromFile.rhythmGrid, fromCode.rhythmGrid);
        EXPECT_EQ(fromFile.gridMode, fromCode.gridMode);
        EXPECT_EQ(fromFile.gridCarry, fromCode.gridCarry);
        EXPECT_EQ(fromFile.gridStrum, fromCode.gridStrum);
        EXPECT_FALSE(contents.presets[i].description.empty());
    }
}

TEST(GridPresets, StepTextsMarkAndTieTheirColumns) {
    GridBlock block{};
    MarkSteps(block, {4, 6}, "x..x");
    TieSteps(block, ".-.-");
    EXPECT_EQ(block.cells[4][0], 1);
    EXPECT_EQ(block.cells[6][3], 1);
    EXPECT_EQ(block.cells[4][1], 0);
    EXPECT_EQ(block.tieFlags[1], 1);
    EXPECT_EQ(block.tieFlags[2], 0);
    SetDrumNotes(block, {{0, 41}});
    EXPECT_EQ(block.rowValues[0], 6);
}

// A style that asks a grid player for its part must have written that grid, within the
// columns its meter and feel ever reach.
TEST(GridPresets, EveryGridPlayerFindsItsGrid) {
    const auto library = InstalledStyleLibrary();
    ASSERT_NE(library, nullptr);
    CRandom random(2);
    CStyleCatalogue catalogue;
    catalogue.Build(random);
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            if (library->Find(category, slot) == nullptr) continue;
            const StyleParams& style = catalogue.Record(category, slot);
            SCOPED_TRACE(style.englishName);
            const bool triplet = style.rhythmFeel == 3;
            const int width = style.timeClass == 1 ? (triplet ? 9 : 12) : style.timeClass == 2 ? (triplet ? 9 : 14) : (triplet ? 12 : 16);
            const auto& grid = style.rhythmGrid;
            if (style.accompanimentPattern == 47 && style.instrument[3] != kPartOff) {
                EXPECT_TRUE(HasCells(grid[kGridAccompaniment]) || HasCells(grid[kGridAccompanimentB]));
                EXPECT_LT(LastMarkedColumn(grid[kGridAccompaniment]), width);
                if (style.gridMode != 0) {
                    EXPECT_LT(LastMarkedColumn(grid[kGridAccompanimentB]), width);
                }
            }
            if (style.secondAccompanimentPattern == 47 && style.instrument[7] != kPartOff) {
                EXPECT_TRUE(HasCells(grid[kGridSecondAccompaniment]));
                EXPECT_LT(LastMarkedColumn(grid[kGridSecondAccompaniment]), width);
            }
            if (style.drumPattern == 28 && style.instrument[9] != kPartOff) {
                EXPECT_TRUE(HasCells(grid[kGridDrums]));
                EXPECT_LT(LastMarkedColumn(grid[kGridDrums]), triplet ? 12 : style.timeClass == 1 ? 12 : 16);
                for (int r = 0; r < kGridRows; ++r) {
                    const int note = grid[kGridDrums].rowValues[static_cast<size_t>(r)] + 35;
                    EXPECT_TRUE(note >= 27 && note <= 87) << "row " << r << " plays " << note;
                }
            }
            if (style.bassPattern == 20 && style.instrument[2] != kPartOff) {
                EXPECT_TRUE(HasCells(grid[kGridBass]));
                EXPECT_LT(LastMarkedColumn(grid[kGridBass]), width);
            }
        }
    }
}

}  // namespace
}  // namespace tonkura
