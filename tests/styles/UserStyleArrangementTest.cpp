/*
 * Writes a style file into a temporary folder, loads it over the shipped styles, arranges four
 * measures with it and reads the result back as notes. The library is installed only while the
 * arrangement runs. The expectations then compare the drum hits with the grid in the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>

#include "EngineTestSupport.h"
#include "engine/EngineErrors.h"
#include "styles/StyleLibrary.h"
#include "support/ShippedStyles.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

// A style and its drum grid written by a user into their folder are arranged as they say,
// with no build in between.
TEST(UserStyleArrangement, StyleFromAFolderPlaysItsOwnGrid) {
    CTemporaryFolder folder;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadUser reads the folder.
    std::ofstream(folder.File("mine.toml"))
        << "category_name = \"わたしの\"\n"
           "[[style]]\nslot = 2\nenglish_name = \"Backbeat\"\njapanese_name = \"ﾊﾞｯｸﾋﾞｰﾄ\"\n"
           "drum_pattern = 28\n"
           "[[style.channel]]\nchannel = 9\ninstrument = 1\n"
           "[style.grid.drums]\n"
           "row_1 = \"x.......x.......\"\n"
           "row_2 = \"....x.......x...\"\n";
    auto library = std::make_shared<CStyleLibrary>();
    ASSERT_TRUE(library->LoadShipped({TONKURA_STYLE_DATA}));
    library->LoadUser(folder.Path());
    ASSERT_TRUE(library->problems().empty());
    CListSink sink;
    ReadBack read;
    {
        const CScopedStyleLibrary installed(library);
        read = ReadArrangement(ArrangeBytes(JobFor(MakeSong({.measures = 4}), kStyleCategoryCount, 2), 5, sink));
    }
    EXPECT_FALSE(sink.Has(engine_error::kUnknownStyle));
    ASSERT_NE(read.Channel(9), nullptr);
    std::set<int64_t> kicks, snares;
    for (const PlayedNote& note : read.Channel(9)->notes) {
        // The remainder folds the four measures onto one. Sixteen grid columns over 384 ticks make
        // 24 ticks each, so the x in columns 0 and 8 of row_1 land on 0 and 192.
        if (note.note == 36) kicks.insert(note.tick % 384);
        if (note.note == 38) snares.insert(note.tick % 384);
    }
    EXPECT_EQ(kicks, (std::set<int64_t>{0, 192}));
    EXPECT_EQ(snares, (std::set<int64_t>{96, 288}));
}

}  // namespace
}  // namespace tonkura::test
