/*
 * Checks how style records are made: the drawing and storing of figures, the build of the whole
 * catalogue, and the finishing steps that fill in chords, copied parts and tied grid columns.
 * Randomness comes from a CRandom with a set seed, so each result can be repeated. The catalogue
 * tests share one constant catalogue and copy a record before changing it; the others work on
 * records of their own.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <numeric>

#include "styles/CStyleCatalogue.h"
#include "styles/DrawFigure.h"

namespace tonkura {
namespace {

int TotalSteps(const std::vector<FigureTriple>& figure) {
    return std::accumulate(figure.begin(), figure.end(), 0, [](int sum, const FigureTriple& t) { return sum + t.length; });
}

TEST(DrawFigureTest, FiguresFillTheirMeasureWhateverTheDraws) {
    struct Meter {
        int rhythmFeel;
        int timeClass;
        int least;
        int most;
    };
    // Where least and most differ, the total may vary with the draws. The last pair, feel 3 with
    // class 2, must give no figure at all: its total has to be 0, and each triple is at least 1
    // long.
    const Meter meters[] = {{0, 0, 32, 32}, {0, 1, 24, 32}, {0, 2, 28, 32}, {3, 0, 24, 32}, {3, 1, 18, 32}, {3, 2, 0, 0}};
    for (const Meter& meter : meters) {
        StyleParams style;
        style.rhythmFeel = meter.rhythmFeel;
        style.timeClass = meter.timeClass;
        // Each seed gets a new generator, so a failure named by the trace can be repeated without
        // the draws before it.
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            SCOPED_TRACE(testing::Message() << meter.rhythmFeel << "/" << meter.timeClass << " seed " << seed);
            CRandom random(seed);
            const std::vector<FigureTriple> figure = DrawFigure(style, random);
            const int total = TotalSteps(figure);
            ASSERT_GE(total, meter.least);
            ASSERT_LE(total, meter.most);
            ASSERT_LE(figure.size(), static_cast<size_t>(kMaxFigureTriples));
            // An empty figure has no front to look at; whether it is allowed was settled by the
            // bounds above.
            if (figure.empty()) continue;
            const int first = figure.front().firstVoice;
            EXPECT_TRUE(first == 4 || first == 6 || first == 8) << first;
            for (const FigureTriple& triple : figure) {
                ASSERT_GE(triple.length, 1);
                // Voices run from 0 to 11, and -1 is allowed too; the next test shows how it is
                // stored.
                ASSERT_TRUE(triple.firstVoice >= -1 && triple.firstVoice <= 11);
                ASSERT_TRUE(triple.secondVoice >= -1 && triple.secondVoice <= 11);
            }
        }
    }
}

TEST(DrawFigureTest, StoredFiguresKeepTheirBytesAndStopAtTheEnd) {
    std::array<uint8_t, kPatternDataBytes> data{};
    StoreFigure(FixedFigure(), data);
    EXPECT_EQ(ReadFigure(data), std::vector<FigureTriple>(FixedFigure().begin(), FixedFigure().end()));
    // A triple takes three bytes, so the third one starts at byte 6 and this is its second byte.
    EXPECT_EQ(data[2 * 3 + 1], 0xFF);  // -1 is stored as 0xFF
    // Thirteen triples fill bytes 0 to 38. A zero where the next would start ends the figure.
    EXPECT_EQ(data[13 * 3], 0);        // the terminator

    // Thirty-two triples fill the 96 bytes with no room for a terminator: reading stops there.
    const std::vector<FigureTriple> full(32, FigureTriple{1, 4, 1});
    // The array still holds the fixed figure, so its old terminator at byte 39 must be overwritten
    // for all 32 triples to be read back.
    StoreFigure(full, data);
    EXPECT_EQ(ReadFigure(data), full);
}

class CatalogueTest : public ::testing::Test {
protected:
    static const CStyleCatalogue& Catalogue() {
        // Built once, on first use, and then shared by the tests in this process. The lambda lets
        // Build change the object before it becomes constant.
        static const CStyleCatalogue catalogue = [] {
            CStyleCatalogue built;
            CRandom random(77);
            built.Build(random);
            return built;
        }();
        return catalogue;
    }
};

TEST_F(CatalogueTest, SlotsHaveTheirNamesAndEmptySlotsTheDefaults) {
    int named = 0;
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 1; slot < kStyleSlotCount; ++slot) {
            const StyleParams& style = Catalogue().Record(category, slot);
            EXPECT_EQ(style.japaneseName, StyleName(category, slot)) << category << "/" << slot;
            if (!style.japaneseName.empty()) ++named;
            // Each measure has six bytes and the list ends with two more: 25 measures give 152
            // bytes.
            EXPECT_EQ(style.defaultChordList.size(), static_cast<size_t>(style.targetMeasures) * 6 + 2);
        }
    }
    // Styles are counted by their Japanese name, so a style that has only an English one, like
    // Symphonie below, is left out.
    EXPECT_EQ(named, 156);
    const StyleParams& empty = Catalogue().Record(1, 15);
    EXPECT_TRUE(empty.japaneseName.empty());
    EXPECT_EQ(empty.description, kUndefinedStyleDescription);
    EXPECT_EQ(empty.accompanimentPattern, 17);
    EXPECT_EQ(empty.instrument[15], 90);
    EXPECT_EQ(empty.part[4], empty.part[1]);
    // Named but not selectable.
    EXPECT_EQ(Catalogue().Record(3, 18).englishName, "Symphonie");
    EXPECT_TRUE(Catalogue().Record(3, 18).japaneseName.empty());
}

TEST_F(CatalogueTest, TheFirstStyleIsAcousticWithItsGrid) {
    const StyleParams& acoustic = Catalogue().Record(0, 1);
    EXPECT_EQ(acoustic.englishName, "Acoustic");
    EXPECT_EQ(acoustic.microsecondsPerQuarter, 500000);
    EXPECT_EQ(acoustic.keyMode, 2);
    EXPECT_EQ(acoustic.targetMeasures, 25);
    EXPECT_EQ(acoustic.patternFile, "PATTERN.DB2");
    EXPECT_EQ((std::array<int32_t, 5>{acoustic.instrument[1], acoustic.instrument[2], acoustic.instrument[3],
                                      acoustic.instrument[9], acoustic.instrument[15]}),
              (std::array<int32_t, 5>{22, 32, 24, 1, 48}));
    EXPECT_EQ(acoustic.instrument[7], kPartOff);
    EXPECT_EQ(acoustic.accompanimentPattern, 47);
    EXPECT_EQ(acoustic.secondAccompanimentPattern, 15);
    EXPECT_EQ(acoustic.part[1][kOrnamentB], 17);
    EXPECT_EQ(acoustic.part[1][kHighestNote], 84);
    EXPECT_EQ(acoustic.octaveShift[3], -1);
    EXPECT_EQ(acoustic.mixer[1][kMixDoubling], 4);
    EXPECT_EQ(acoustic.mixer[9][kMixReverb], 90);
    EXPECT_EQ(acoustic.gridMode, 1);
    // Column 0 sounds third, fifth and extension; the tied columns 1 repeat it.
    const GridBlock& block = acoustic.rhythmGrid[kGridAccompaniment];
    // Column 2 must be clear in these rows, which shows that the repeat stops where the tie ends.
    for (const int row : {4, 6, 8}) {
        EXPECT_EQ(block.cells[static_cast<size_t>(row)][0], 1);
        EXPECT_EQ(block.cells[static_cast<size_t>(row)][1], 1);
        EXPECT_EQ(block.cells[static_cast<size_t>(row)][2], 0);
    }
    // Block 4's tied column 0 takes block 0's column 15 (the two form one ring).
    const GridBlock& second = acoustic.rhythmGrid[kGridAccompanimentB];
    for (int row = 0; row < kGridRows; ++row) {
        EXPECT_EQ(second.cells[static_cast<size_t>(row)][0], block.cells[static_cast<size_t>(row)][15]);
    }
}

TEST_F(CatalogueTest, FinishingWritesTheDefaultChordsAndCopiesTheMelodyRecord) {
    StyleParams waltz;
    CRandom random(1);
    ApplyStyleDefaults(waltz, random);
    waltz.timeClass = 1;
    waltz.part[1][kConsonance] = 9;
    FinishStyle(waltz);
    // The loop below takes addresses inside the list, so a wrong size must stop the test.
    ASSERT_EQ(waltz.defaultChordList.size(), 40u * 6 + 2);
    for (size_t m = 0; m < 40; ++m) {
        const uint8_t* entry = &waltz.defaultChordList[m * 6];
        // The first two bytes are one number, high byte first: 1 * 256 + 32 = 288.
        EXPECT_EQ(entry[0] * 256 + entry[1], 288);
        // The chord changes every four measures: measures 0 to 3 have CMPS, 4 to 7 GMPs, and 8 to
        // 11 CMPS again. Letter case counts in the comparison.
        EXPECT_EQ(std::string(entry + 2, entry + 6), (m / 4) % 2 == 0 ? "CMPS" : "GMPs");
    }
    EXPECT_EQ(waltz.part[4], waltz.part[1]);
    // Jazz Waltz takes its channel-4 record from the default, not from the melody's.
    EXPECT_NE(Catalogue().Record(2, 17).part[4][kHighestNote], Catalogue().Record(2, 17).part[1][kHighestNote]);
}

TEST_F(CatalogueTest, RebuildingChangesOnlyTheDrawnFigures) {
    CStyleCatalogue again;
    // The shared catalogue was built from seed 77, so another seed draws other figures.
    CRandom random(78);
    again.Build(random);
    int differing = 0;
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 0; slot < kStyleSlotCount; ++slot) {
            StyleParams first = Catalogue().Record(category, slot);
            StyleParams second = again.Record(category, slot);
            // Equal bytes mean either a fixed figure or two draws that happened to agree, so the
            // total below has only a lower bound.
            const bool fixed = first.patternData == second.patternData;
            if (!fixed) ++differing;
            // With both figures cleared, the comparison covers the rest of the record, which must
            // not depend on the seed.
            first.patternData = {};
            second.patternData = {};
            EXPECT_EQ(first, second) << category << "/" << slot;
        }
    }
    EXPECT_GT(differing, 150);
    EXPECT_EQ(Catalogue().Record(8, 3).patternData, again.Record(8, 3).patternData);  // a fixed figure
}

TEST_F(CatalogueTest, OneRecordIsBuiltAsTheWholeBuildLeavesIt) {
    // The cases include slot 0, which the name test skips, and Jazz Waltz, whose channel 4 record
    // differs from the melody's.
    for (const auto& [category, slot] : {std::pair{0, 1}, std::pair{0, 0}, std::pair{8, 23}, std::pair{2, 17}}) {
        CRandom whole(77);
        CRandom one(77);
        CStyleCatalogue catalogue;
        catalogue.Build(whole);
        // A figure depends on how far the generator has advanced, so building one record must use
        // up the same draws as the whole build does before reaching it.
        EXPECT_EQ(CStyleCatalogue::BuildRecord(category, slot, one), catalogue.Record(category, slot));
        // Equal next numbers show that the draws belonging to later slots were used up as well, so
        // code that goes on with the generator gets the same results either way.
        EXPECT_EQ(one.Next(), whole.Next()) << "the generator must end where a whole build leaves it";
    }
}

struct GridCell {
    int row;
    int column;
};

// Rows and columns count from 0 and are not checked, so callers must stay inside the grid.
void MarkCells(GridBlock& block, std::initializer_list<GridCell> cells) {
    for (const GridCell& cell : cells) block.cells[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = 1;
}

void FlagTies(GridBlock& block, std::initializer_list<int> columns) {
    for (const int column : columns) block.tieFlags[static_cast<size_t>(column)] = 1;
}

TEST(GridTest, TiedColumnsRepeatTheColumnBefore) {
    StyleParams style;
    GridBlock& block = style.rhythmGrid[kGridAccompaniment];
    MarkCells(block, {{0, 15}, {3, 2}});
    // Column 3 takes row 3 from column 2, and column 4 then takes it from column 3. This works
    // only if column 3 is filled before column 4 is copied.
    FlagTies(block, {0, 3, 4});
    PropagateGridColumns(style);
    EXPECT_EQ(block.cells[0][0], 1);  // column 0 takes column 15 of its own block
    EXPECT_EQ(block.cells[3][3], 1);
    EXPECT_EQ(block.cells[3][4], 1);  // a run of ties repeats the column before it

    StyleParams joined;
    // Mode 1 joins the two accompaniment blocks into a ring, so a tie on column 0 looks to the
    // other block's column 15 and not to its own.
    joined.gridMode = 1;
    MarkCells(joined.rhythmGrid[kGridAccompanimentB], {{5, 15}});
    FlagTies(joined.rhythmGrid[kGridAccompaniment], {0});
    PropagateGridColumns(joined);
    EXPECT_EQ(joined.rhythmGrid[kGridAccompaniment].cells[5][0], 1);  // from the other block
    EXPECT_EQ(joined.rhythmGrid[kGridAccompaniment].cells[0][0], 0);

    StyleParams drums;
    MarkCells(drums.rhythmGrid[kGridDrums], {{1, 15}});
    // The same tie at column 0 that wrapped round in the first case must have no effect here.
    FlagTies(drums.rhythmGrid[kGridDrums], {0});
    PropagateGridColumns(drums);
    EXPECT_EQ(drums.rhythmGrid[kGridDrums].cells[1][0], 0);  // the drum grid is never propagated
}

TEST(GridTest, ChannelTablesFallBackToTheMelodyChannel) {
    StyleParams style;
    // Only index 1, the melody channel, is set, so getting these values for channels 15 and -3
    // shows that both a high and a negative channel fall back to it.
    style.density[1] = 120;
    style.octaveShift[1] = 1;
    EXPECT_EQ(DensityOf(style, 15), 120);
    EXPECT_EQ(OctaveShiftOf(style, 15), 1);
    EXPECT_EQ(DensityOf(style, -3), 120);
}

}  // namespace
}  // namespace tonkura
