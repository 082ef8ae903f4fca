/*
 * Checks rhythm grid presets from three sides: the shipped preset file, small texts parsed in
 * place, and the installed styles that play from grids. Reading gives preset definitions plus a
 * list of problems, and a definition is then applied on top of an existing StyleParams, so the
 * tests can tell what it wrote from what was there before. The last test applies no preset itself:
 * it builds the catalogue and inspects the finished records. The grid questions go through
 * HasCells and LastMarkedColumn, which count a cell only when it holds 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

#include "styles/CStyleCatalogue.h"
#include "styles/GridPresets.h"
#include "styles/StyleLibrary.h"

namespace tonkura {
namespace {

// The generator gets the same argument on each call, so the tests start from a style built the
// same way.
StyleParams Defaults() {
    CRandom random(1);
    StyleParams style;
    ApplyStyleDefaults(style, random);
    return style;
}

// Only the value 1 counts as a mark, so a block holding nothing but other values is reported as
// having no cells.
bool HasCells(const GridBlock& block) {
    for (const auto& row : block.cells) {
        for (const int32_t cell : row) {
            if (cell == 1) return true;
        }
    }
    return false;
}

// Gives the highest marked column over all rows, or -1 when nothing is marked. Since -1 is below
// any width, a column limit passes on an empty block; a caller that needs content has to ask
// HasCells as well.
int LastMarkedColumn(const GridBlock& block) {
    int last = -1;
    for (const auto& row : block.cells) {
        for (int column = 0; column < kGridColumns; ++column) {
            if (row[static_cast<size_t>(column)] == 1) last = std::max(last, column);
        }
    }
    return last;
}

GridPresetFileContents ShippedPresets() {
    return ReadGridPresetFile(std::string(TONKURA_STYLE_DATA) + "/" + std::string(kGridPresetFileName));
}

TEST(GridPresets, EachWritesCellsAndLeavesNoTieUnpropagated) {
    const GridPresetFileContents contents = ShippedPresets();
    // The message is evaluated only when the check fails, which means the list is not empty, so
    // front() has an element to return.
    EXPECT_TRUE(contents.problems.empty()) << contents.problems.front().message;
    EXPECT_EQ(contents.presets.size(), 38u);
    const StyleParams defaults = Defaults();
    for (const GridPresetDefinition& preset : contents.presets) {
        SCOPED_TRACE(preset.name);
        EXPECT_FALSE(preset.description.empty());
        // Each preset starts from its own copy of the defaults, so cells written by one cannot
        // satisfy the check for the next.
        StyleParams style = defaults;
        ApplyGridPreset(preset, style);
        bool any = false;
        for (const GridBlock& block : style.rhythmGrid) any = any || HasCells(block);
        EXPECT_TRUE(any);
        // A preset's ties must be copied out already: propagating once more changes nothing.
        StyleParams again = style;
        PropagateGridColumns(again);
        EXPECT_EQ(again.rhythmGrid, style.rhythmGrid);
    }
}

// A preset names only the blocks and fields it writes; the rest of a style stays.
TEST(GridPresets, WriteOnlyWhatTheyName) {
    const GridPresetFileContents contents = ReadGridPresetText(R"(
[[preset]]
name = "one_drop"
description = "kick and snare on three"
grid_carry = [0, 1]
[preset.grid.drums]
notes = [36, 36, 38, 39, 40, 42, 43, 44, 45, 46, 47, 48, 49, 50]
row_1 = "........x......."
)", "p.toml");
    ASSERT_EQ(contents.presets.size(), 1u) << contents.problems.front().message;
    StyleParams style = Defaults();
    // The preset names neither gridMode nor the bass block, so these two values must survive
    // ApplyGridPreset.
    style.gridMode = 2;
    style.rhythmGrid[kGridBass].cells[2][0] = 1;
    ApplyGridPreset(contents.presets[0], style);
    EXPECT_EQ(style.gridMode, 2);
    EXPECT_EQ(style.gridCarry, (std::array<int32_t, 2>{0, 1}));
    EXPECT_EQ(style.rhythmGrid[kGridBass].cells[2][0], 1);
    // The x in row_1 follows eight dots, so it lands in column 8. The row's value is its entry in
    // notes less 35: 36 - 35 = 1.
    EXPECT_EQ(style.rhythmGrid[kGridDrums].cells[1][8], 1);
    EXPECT_EQ(style.rhythmGrid[kGridDrums].rowValues[1], 1);
}

// Each bad preset is left out with its report and line; the good one beside it stays.
TEST(GridPresets, BadPresetsAreReportedWithTheirLine) {
    struct Case {
        const char* name;
        const char* preset;
        uint32_t code;
    };
    const Case cases[] = {
        {"no name", "description = \"x\"", style_file_error::kBadPresetName},
        {"name with a space", "name = \"two words\"", style_file_error::kBadPresetName},
        {"taken name", "name = \"good\"", style_file_error::kBadPresetName},
        {"unknown field", "name = \"a\"\nvolume = 3", style_file_error::kUnknownField},
        {"mode out of range", "name = \"a\"\ngrid_mode = 3", style_file_error::kOutOfRange},
        {"short row", "name = \"a\"\n[preset.grid.bass]\nrow_2 = \"x...\"", style_file_error::kWrongType},
        {"unknown block", "name = \"a\"\n[preset.grid.horns]\nrow_2 = \"x...............\"",
         style_file_error::kUnknownField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good preset comes first, so the "taken name" case has a name to collide with, and
        // its survival shows that a bad neighbour does not discard the rest of the text.
        const std::string text =
            std::string("[[preset]]\nname = \"good\"\n[preset.grid.bass]\nrow_2 = \"x...............\"\n\n[[preset]]\n") +
            c.preset + "\n";
        const GridPresetFileContents contents = ReadGridPresetText(text, "p.toml");
        ASSERT_EQ(contents.presets.size(), 1u);
        EXPECT_EQ(contents.presets[0].name, "good");
        ASSERT_EQ(contents.problems.size(), 1u);
        EXPECT_EQ(contents.problems[0].code, c.code) << contents.problems[0].message;
        EXPECT_NE(contents.problems[0].message.find("p.toml:"), std::string::npos);
    }
    // One byte over the limit, and all of it # characters, which TOML reads as a single comment,
    // so the size is the only thing to report.
    const std::string large(kMaxGridPresetFileBytes + 1, '#');
    const std::string path = ::testing::TempDir() + "large_presets.toml";
    {
        // The inner scope closes the stream, and so flushes it, before the file is read back.
        std::ofstream out(path, std::ios::binary);
        out << large;
    }
    const GridPresetFileContents tooLarge = ReadGridPresetFile(path);
    ASSERT_EQ(tooLarge.problems.size(), 1u);
    EXPECT_EQ(tooLarge.problems[0].code, style_file_error::kTooLarge);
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
            // Columns the style can reach, as an exclusive limit: timeClass 1 gives 12, or 9 with
            // triplets, so without triplets a mark in column 11 passes and one in column 12 fails.
            const int width = style.timeClass == 1 ? (triplet ? 9 : 12) : style.timeClass == 2 ? (triplet ? 9 : 14) : (triplet ? 12 : 16);
            const auto& grid = style.rhythmGrid;
            // The grid matters only if the style selects pattern 47 and the part is on. Marks in
            // either block are enough, but the second block's columns are limited only when
            // gridMode is not 0.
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
                // Drums have their own limit: 16 columns for timeClass 2 without triplets, where
                // width is 14, and 12 for any triplet feel, even where width is 9.
                EXPECT_LT(LastMarkedColumn(grid[kGridDrums]), triplet ? 12 : style.timeClass == 1 ? 12 : 16);
                for (int r = 0; r < kGridRows; ++r) {
                    // Row values are offsets from 35, so -8 (note 27) to 52 (note 87) is accepted.
                    // Rows without marks are checked too.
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
