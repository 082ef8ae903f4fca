#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "styles/CStyleCatalogue.h"
#include "styles/StyleInstruments.h"
#include "styles/StyleLibrary.h"
#include "support/ShippedStyles.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The shipped files without jazz.toml (category 2) and with ethnic_west.toml (5) broken.
void WriteShippedFilesMissingOneAndBreakingOne(const test::CTemporaryFolder& folder) {
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        if (category == 2) continue;
        const std::string name(CategoryFileName(category));
        std::ifstream in(std::string(TONKURA_STYLE_DATA) + "/" + name);
        std::ostringstream text;
        text << in.rdbuf();
        WriteText(folder.File(name), category == 5 ? "category = 5\n[[style]\n" : text.str());
    }
}

// The catalogue's built-in styles come from the shipped files alone: a folder that misses
// one category's file and holds a broken one loses those two categories, each said once
// with its name and file, and keeps the other seven whole.
TEST(StyleLibraryTest, AMissingOrBrokenCategoryFileCostsOnlyItsCategory) {
    test::CTemporaryFolder folder;
    WriteShippedFilesMissingOneAndBreakingOne(folder);
    auto library = std::make_shared<CStyleLibrary>();
    ASSERT_TRUE(library->LoadShipped({"/nonexistent", folder.Path()}));
    ASSERT_EQ(library->problems().size(), 2u);
    EXPECT_EQ(library->problems()[0].code, style_file_error::kCannotRead);
    EXPECT_EQ(library->problems()[0].message.rfind(std::string(CategoryName(2)) + "の音楽スタイルを読めませんでした。jazz.toml:", 0), 0u)
        << library->problems()[0].message;
    EXPECT_EQ(library->problems()[1].code, style_file_error::kSyntax);
    EXPECT_NE(library->problems()[1].message.find("ethnic_west.toml:2:"), std::string::npos) << library->problems()[1].message;

    const test::CScopedStyleLibrary installed(library);
    CRandom random(4);
    CStyleCatalogue catalogue;
    catalogue.Build(random);
    EXPECT_EQ(catalogue.Record(2, 2).description, kUndefinedStyleDescription);
    EXPECT_EQ(catalogue.Record(5, 3).description, kUndefinedStyleDescription);
    EXPECT_EQ(catalogue.Record(0, 1).englishName, "Acoustic");
    EXPECT_EQ(catalogue.Record(8, 1).englishName, "Techno Dance");
    // Their styles are nowhere: not named, not chosen, no instruments of their own.
    EXPECT_EQ(DefinedStyleName(2, 2), "");
    EXPECT_EQ(DefinedStyleName(5, 3), "");
    EXPECT_EQ(DefinedStyleName(0, 1), StyleName(0, 1));
    EXPECT_FALSE(CategoryHasStyles(2));
    EXPECT_FALSE(CategoryHasStyles(5));
    EXPECT_TRUE(CategoryHasStyles(8));
    EXPECT_EQ(StyleInstrumentsOf(2, 2).melody, kFirstStyleInstruments.melody);
}

// Read on first use, a category's file is read when one of its styles is first asked for,
// once, and its problems are handed on then: a subcommand using one style meets only the
// problems of that style's file.
TEST(StyleLibraryTest, OnFirstUseACategoryIsReadWhenFirstAskedFor) {
    test::CTemporaryFolder folder;
    WriteShippedFilesMissingOneAndBreakingOne(folder);
    std::vector<Report> handed;
    CStyleLibrary library;
    ASSERT_TRUE(library.LoadShipped({"/nonexistent", folder.Path()}, StyleFileReading::OnFirstUse,
                                    [&handed](const Report& problem) { handed.push_back(problem); }));
    ASSERT_NE(library.Find(0, 1), nullptr);
    EXPECT_EQ(library.Find(0, 1)->record.englishName, "Acoustic");
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(library.Find(5, 3), nullptr);
    EXPECT_EQ(library.Find(5, 4), nullptr);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].code, style_file_error::kSyntax);
    EXPECT_NE(handed[0].message.find("ethnic_west.toml:2:"), std::string::npos) << handed[0].message;
    EXPECT_EQ(library.Find(2, 2), nullptr);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].code, style_file_error::kCannotRead);
    EXPECT_EQ(handed[1].message.rfind(std::string(CategoryName(2)) + "の音楽スタイルを読めませんでした。jazz.toml:", 0), 0u)
        << handed[1].message;
    EXPECT_TRUE(library.problems().empty());
}

// With no folder of shipped files the program still starts, with no built-in style and one
// problem to say.
TEST(StyleLibraryTest, NoShippedFolderIsOneProblem) {
    CStyleLibrary library;
    EXPECT_FALSE(library.LoadShipped({"/nonexistent"}));
    ASSERT_EQ(library.problems().size(), 1u);
    EXPECT_EQ(library.problems()[0].code, style_file_error::kNoShippedStyles);
    EXPECT_EQ(library.Find(0, 1), nullptr);
}

// A user's folder: a good file becomes a category of its own, named by the file; a bad
// one is reported once with its line and keeps nothing from stopping the rest.
TEST(StyleLibraryTest, UserStylesLoadAfterTheShippedOnes) {
    test::CTemporaryFolder folder;
    WriteText(folder.File("a-mine.toml"),
              "category_name = \"わたしの\"\n"
              "[[style]]\nslot = 1\nenglish_name = \"My Shuffle\"\njapanese_name = \"ﾏｲｼｬｯﾌﾙ\"\n"
              "microseconds_per_quarter = 600000\ndrum_pattern = 28\n"
              "[[style.channel]]\nchannel = 1\ninstrument = 65\n"
              "[style.grid.drums]\nrow_1 = \"x.......x.......\"\nrow_2 = \"....x.......x...\"\n");
    WriteText(folder.File("b-broken.toml"), "category_name = \"壊れた\"\n[[style]]\nslot = 1\nvolume = 300\n");
    WriteText(folder.File("c-notes.txt"), "not a style file");

    auto library = std::make_shared<CStyleLibrary>();
    ASSERT_TRUE(library->LoadShipped({TONKURA_STYLE_DATA}));
    library->LoadUser(folder.Path());
    ASSERT_EQ(library->problems().size(), 1u);
    EXPECT_EQ(library->problems()[0].code, style_file_error::kUnknownField);
    EXPECT_EQ(library->problems()[0].message.rfind("b-broken.toml:4: volume: ", 0), 0u) << library->problems()[0].message;
    ASSERT_EQ(library->userCategories().size(), 1u);
    EXPECT_EQ(library->userCategories()[0].name, "わたしの");

    const test::CScopedStyleLibrary installed(library);
    CRandom random(3);
    const StyleParams mine = CStyleCatalogue::BuildSlot(kStyleCategoryCount, 1, random);
    EXPECT_EQ(mine.englishName, "My Shuffle");
    EXPECT_EQ(mine.instrument[1], 65);
    EXPECT_EQ(mine.drumPattern, 28);
    EXPECT_EQ(mine.rhythmGrid[kGridDrums].cells[2][4], 1);
    EXPECT_FALSE(mine.defaultChordList.empty());  // finished as every style is
}

}  // namespace
}  // namespace tonkura
