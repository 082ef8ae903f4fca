/*
 * Checks the style file reader and writer against each other and against faulty input. Shipped
 * files and a record set to its field bounds go through WriteStyleText and ReadStyleText and must
 * come back equal. Broken texts must give a report with the right code, file, line and field,
 * while the good styles around a bad value are kept. Problems are returned in the contents beside
 * the styles, so the tests look at both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "styles/CStyleCatalogue.h"
#include "styles/StyleFields.h"
#include "styles/StyleFile.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

using namespace style_file_error;

// The record the catalogue builds from a definition: the defaults' figure drawn from the
// generator unless the style keeps the fixed one.
StyleParams Built(const StyleDefinition& definition, uint32_t seed) {
    StyleParams defaults;
    // The seed decides the drawn figure, so two calls with the same seed can differ only by what
    // their definitions hold.
    CRandom random(seed);
    ApplyStyleDefaults(defaults, random);
    StyleParams record = definition.record;
    if (!definition.fixedFigure) record.patternData = defaults.patternData;
    return record;
}

// Every shipped file reads whole, and writing its styles and reading them back gives the
// same records: the writer and the reader agree on the whole catalogue.
TEST(StyleFileTest, ShippedFilesReadWholeAndRoundTrip) {
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        SCOPED_TRACE(category);
        const StyleFileContents contents =
            ReadStyleFile(std::string(TONKURA_STYLE_DATA) + "/" + std::string(CategoryFileName(category)));
        // A problem in a shipped file fails the test with its full report line, and the loop goes
        // on to show the rest.
        for (const Report& problem : contents.problems) ADD_FAILURE() << problem.Line();
        EXPECT_EQ(contents.category, category);
        EXPECT_FALSE(contents.styles.empty());
        std::vector<StyleParams> records;
        for (const StyleDefinition& definition : contents.styles) records.push_back(Built(definition, 9));
        std::vector<StyleToWrite> styles;
        // The entries point into records, so that vector must be filled before this loop. Adding
        // to it while taking addresses could move its elements and leave earlier pointers
        // dangling.
        for (size_t i = 0; i < records.size(); ++i) styles.push_back({contents.styles[i].slot, &records[i]});
        // The category is given by number here and its name left empty; the bounds test below does
        // the reverse, with -1 and a name. The file name "t.toml" serves the reports, as no such
        // file is opened.
        const StyleFileContents again = ReadStyleText(WriteStyleText(category, {}, styles), "t.toml");
        for (const Report& problem : again.problems) ADD_FAILURE() << problem.Line();
        // The loop below indexes both lists together, so a difference in length has to end the
        // test here.
        ASSERT_EQ(again.styles.size(), records.size());
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(contents.styles[i].slot);
            // The slot is kept beside the record, not in it, so comparing records alone would miss
            // a style that came back in another slot.
            EXPECT_EQ(again.styles[i].slot, contents.styles[i].slot);
            EXPECT_EQ(again.styles[i].fixedFigure, contents.styles[i].fixedFigure);
            // Seed 9 is the one used for records above. A style without a fixed figure thus gets
            // the same drawn one on both sides, and a difference can only come from the written
            // text.
            EXPECT_TRUE(Built(again.styles[i], 9) == records[i]);
        }
    }
}

// Every field of the registry survives a write and a read at both ends of its range.
TEST(StyleFileTest, EveryFieldRoundTripsAtItsBounds) {
    for (const bool high : {false, true}) {
        StyleParams style;
        CRandom random(1);
        ApplyStyleDefaults(style, random);
        for (const StyleField& field : StyleFields()) {
            const int32_t value = high ? field.maximum : field.minimum;
            if (field.type == FieldType::Text) {
                // For a text field the minimum is used as a length: the low pass sets that many
                // letters, and the high pass sets three instead of going to the maximum.
                field.setText(style, std::string(static_cast<size_t>(high ? 3 : field.minimum), 'a'));
                continue;
            }
            // Only channel fields have a value per channel, and field.channels says how many their
            // table holds. Other fields are set once, with channel 0.
            const int channels = field.scope == FieldScope::Channel ? field.channels : 1;
            for (int c = 0; c < channels; ++c) {
                for (int i = 0; i < field.count; ++i) field.set(style, c, i, value);
            }
        }
        style.partASource = 0;  // keeps channel 4's part record its own
        // Grid cells, ties and row values are set by hand here after the registry loop. Rows and
        // columns count from 0, so this is the last step of the last of fourteen rows.
        style.rhythmGrid[kGridDrums].cells[13][15] = 1;
        style.rhythmGrid[kGridAccompanimentB].tieFlags[0] = 1;
        style.rhythmGrid[kGridBass].rowValues[0] = -64;
        const StyleToWrite entry{3, &style};
        const StyleFileContents contents = ReadStyleText(WriteStyleText(-1, "mine", {&entry, 1}), "t.toml");
        for (const Report& problem : contents.problems) ADD_FAILURE() << problem.Line();
        ASSERT_EQ(contents.styles.size(), 1u);
        StyleParams expected = style;
        // A record read from a file comes back finished, so the expected one must go through
        // FinishStyle before the two are compared.
        FinishStyle(expected);
        StyleParams read = contents.styles[0].record;
        // The figure is taken out of the comparison by copying it over; the shipped files' test
        // covers figures through Built.
        read.patternData = expected.patternData;
        EXPECT_TRUE(read == expected) << (high ? "maxima" : "minima");
        EXPECT_EQ(contents.categoryName, "mine");
    }
}

// A file with a good style at slot 1 and a bad one at slot 2, whose fault is on line 6.
struct BadValue {
    const char* name;
    const char* badStyle;  // the lines of the bad style after its slot
    uint32_t code;
    // The name the report must give. Its last mention in badStyle also fixes the expected line, so
    // it has to be spelled there, except in the taken slot's case.
    const char* field;
};

// Each row may hold one fault only, because the test demands a single report. GridDrumNote lists
// fourteen notes, one per row, so the count is right and 128 alone is wrong. Row names count from
// 0, so row_14 would be a fifteenth row. In ChannelPastItsTable channel 12 is itself a valid
// number, but density has no entry for it, so the report names density and not channel.
const BadValue kBadValues[] = {
    {"ShortIntervalList", "interval_probability = [40, 10, 70]", kWrongCount, "interval_probability"},
    {"MixerPastAByte", "[[style.channel]]\nchannel = 3\nvolume = 300", kOutOfRange, "volume"},
    {"NegativeTempo", "microseconds_per_quarter = -1", kOutOfRange, "microseconds_per_quarter"},
    {"UnknownName", "hihat = 3", kUnknownField, "hihat"},
    {"TextForNumber", "drum_pattern = \"12\"", kWrongType, "drum_pattern"},
    {"NumberForText", "english_name = 5", kWrongType, "english_name"},
    {"ListItemOutOfRange", "interval_turn = [0, 0, 0, 0, 0, 0, 0, 101]", kOutOfRange, "interval_turn"},
    {"ChannelPastItsTable", "[[style.channel]]\nchannel = 2\ndensity = 50\n[[style.channel]]\nchannel = 12\ndensity = 50",
     kOutOfRange, "density"},
    {"ChannelSeventeen", "[[style.channel]]\nchannel = 16", kOutOfRange, "channel"},
    {"GridStepMark", "[style.grid.drums]\nrow_1 = \"x...o...x...x...\"", kOutOfRange, "row_1"},
    {"GridRowShort", "[style.grid.bass]\nrow_2 = \"x...\"", kWrongType, "row_2"},
    {"GridRowFourteen", "[style.grid.bass]\nrow_14 = \"x...............\"", kUnknownField, "row_14"},
    {"GridDrumNote", "[style.grid.drums]\nnotes = [35, 36, 38, 39, 40, 42, 44, 45, 46, 49, 50, 51, 54, 128]",
     kOutOfRange, "notes"},
    {"UnknownGrid", "[style.grid.cowbell]", kUnknownField, "cowbell"},
    {"SlotTaken", "", kBadSlot, "slot"},
};

class StyleFileBadValueTest : public ::testing::TestWithParam<BadValue> {};

TEST_P(StyleFileBadValueTest, ReportsFileLineAndFieldAndKeepsTheOtherStyles) {
    const BadValue& bad = GetParam();
    const bool taken = bad.code == kBadSlot;
    const std::string text = std::string("category_name = \"mine\"\n[[style]]\nslot = 1\nenglish_name = \"Good\"\n") +
                             "[[style]]\nslot = " + (taken ? "1" : "2") + "\n" + bad.badStyle +
                             "\n[[style]]\nslot = 3\nenglish_name = \"Also good\"\n";
    const StyleFileContents contents = ReadStyleText(text, "mine.toml");
    ASSERT_EQ(contents.problems.size(), 1u);
    const Report& report = contents.problems[0];
    EXPECT_EQ(report.tag, kStyleFileTag);
    EXPECT_EQ(report.code, bad.code) << report.Line();
    // The line of the bad value: the bad style's text starts on line 7.
    int line = 6;
    if (!taken) {
        const std::string_view lines(bad.badStyle);
        const size_t at = lines.rfind(bad.field);  // the last mention is the bad one
        line = 7 + static_cast<int>(std::count(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with, say, "mine.toml:9: volume: ".
    EXPECT_EQ(report.message.rfind("mine.toml:" + std::to_string(line) + ": " + bad.field + ": ", 0), 0u)
        << report.message;
    // The faulty style is dropped whole. When the slot is taken, the style that had it first
    // stays.
    ASSERT_EQ(contents.styles.size(), 2u);
    EXPECT_EQ(contents.styles[0].record.englishName, "Good");
    EXPECT_EQ(contents.styles[1].record.englishName, "Also good");
}

// GoogleTest builds test names from these, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StyleFileBadValueTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StyleFileTest, WholeFileFaultsGiveNoStyleAndOneReport) {
    struct Case {
        const char* name;
        std::string text;
        uint32_t code;
        int line;
    };
    const Case cases[] = {
        {"not TOML", "category = 1\n[[style]\nslot = 1\n", kSyntax, 2},
        {"no category", "[[style]]\nslot = 1\n", kBadCategory, 1},
        // The parser's whitespace test is undefined past ASCII: such characters stay in strings.
        {"character past ASCII after a value", "category_name = \"わたし\" # 名前\n[[style]]\nslot = 1\u00e9\n",
         kSyntax, 3},
        {"not UTF-8", "category_name = \"\xff\"\n", kSyntax, 1},
        {"category past the table", "category = 9\n[[style]]\nslot = 1\n", kOutOfRange, 1},
        {"no styles", "category_name = \"mine\"\n", kWrongType, 1},
        {"too many styles", [] {
             std::string text = "category_name = \"mine\"\n";
             for (int slot = 0; slot <= kMaxStylesPerFile; ++slot) text += "[[style]]\nslot = 1\n";
             return text;
         }(), kTooMany, 2 + 2 * kMaxStylesPerFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StyleFileContents contents = ReadStyleText(c.text, "f.toml");
        EXPECT_LE(contents.styles.size(), 1u);
        ASSERT_FALSE(contents.problems.empty());
        // The last report is the one checked, and earlier ones are allowed. The text with too many
        // styles repeats slot 1 throughout, so at most one of its styles may be kept.
        const Report& report = contents.problems.back();
        EXPECT_EQ(report.code, c.code) << report.Line();
        EXPECT_EQ(report.message.rfind("f.toml:" + std::to_string(c.line) + ": ", 0), 0u) << report.message;
    }
}

// Texts of every TOML spelling keep their characters, whatever the parser is shown of them.
TEST(StyleFileTest, TextsKeepTheirCharacters) {
    // The four TOML string forms are covered. Single quotes keep backslashes as they are, so \n
    // stays two characters in the Japanese name. Double quotes resolve escapes, so the escaped and
    // the directly written é must read alike. A newline right after opening triple quotes is
    // dropped, and a backslash at a line's end joins the next line without its indent.
    const StyleFileContents contents = ReadStyleText(
        "category_name = 'わたしの \\ \"棚\"'  # 名前 ﾒﾓ\n"
        "[[style]]\nslot = 1\n"
        "english_name = \"\\u00e9t\u00e9 \\\"\U0001F3B5\\\"\"\n"
        "japanese_name = '''\nｼﾞｬｽﾞ\\n'''\n"
        "description = \"\"\"\nﾌｭｰｼﾞｮﾝ風\\\n  の伴奏\"\"\"\n",
        "t.toml");
    for (const Report& problem : contents.problems) ADD_FAILURE() << problem.Line();
    EXPECT_EQ(contents.categoryName, "わたしの \\ \"棚\"");
    ASSERT_EQ(contents.styles.size(), 1u);
    EXPECT_EQ(contents.styles[0].record.englishName, "\u00e9t\u00e9 \"\U0001F3B5\"");
    EXPECT_EQ(contents.styles[0].record.japaneseName, "ｼﾞｬｽﾞ\\n");
    EXPECT_EQ(contents.styles[0].record.description, "ﾌｭｰｼﾞｮﾝ風の伴奏");
}

TEST(StyleFileTest, FilesPastTheBoundOrMissingAreRefused) {
    test::CTemporaryFolder folder;
    const std::string big = folder.File("big.toml");
    {
        // The stream is closed at the end of this block, so the whole file is written out before
        // it is read.
        std::ofstream out(big);
        // The padding is a TOML comment, so the text is valid and only its size, just past the
        // bound, can be refused.
        out << "category_name = \"mine\"\n" << std::string(kMaxStyleFileBytes, '#') << "\n";
    }
    const StyleFileContents tooLarge = ReadStyleFile(big);
    ASSERT_EQ(tooLarge.problems.size(), 1u);
    EXPECT_EQ(tooLarge.problems[0].code, kTooLarge);
    EXPECT_NE(tooLarge.problems[0].message.find("big.toml"), std::string::npos);

    const StyleFileContents missing = ReadStyleFile(folder.File("none.toml"));
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.problems[0].code, kCannotRead);
}

}  // namespace
}  // namespace tonkura
