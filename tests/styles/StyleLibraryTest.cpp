#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "styles/CStyleCatalogue.h"
#include "styles/StyleLibrary.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Installs a library for one test and takes it away after.
class CInstalled {
public:
    explicit CInstalled(std::shared_ptr<const CStyleLibrary> library) { InstallStyleLibrary(std::move(library)); }
    ~CInstalled() { InstallStyleLibrary(nullptr); }
};

// With the shipped files installed, the catalogue builds every record as the tables do,
// figures and the generator's state after included.
TEST(StyleLibraryTest, CatalogueFromTheFilesEqualsTheTables) {
    CRandom tableRandom(21);
    CStyleCatalogue tables;
    tables.Build(tableRandom);
    const StyleParams tableRecord = CStyleCatalogue::BuildRecord(2, 7, tableRandom);

    auto library = std::make_shared<CStyleLibrary>();
    ASSERT_TRUE(library->LoadShipped({"/nonexistent", TONKURA_STYLE_DATA}));
    EXPECT_TRUE(library->problems().empty());
    const CInstalled installed(library);
    CRandom fileRandom(21);
    CStyleCatalogue files;
    files.Build(fileRandom);
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        for (int slot = 0; slot < kStyleSlotCount; ++slot) {
            EXPECT_TRUE(files.Record(category, slot) == tables.Record(category, slot)) << category << " " << slot;
        }
    }
    EXPECT_TRUE(CStyleCatalogue::BuildRecord(2, 7, fileRandom) == tableRecord);
    EXPECT_EQ(fileRandom.Next(), tableRandom.Next());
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

    const CInstalled installed(library);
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
