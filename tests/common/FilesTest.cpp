/*
 * Checks the file helpers against real files in a temporary folder: path joining, sizes, bounded
 * reads, failure statuses, length limits, atomic writes and listing. Tests that touch the disk
 * make their own CTemporaryFolder, so none leans on what another left behind. Failures are read
 * from the returned Status, while a recording sink shows whether anything was also reported. The
 * last part covers CPersistentBlock, which fills a caller's record when it is constructed and
 * writes that record back when its scope ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "common/Files.h"
#include "common/GeneralErrors.h"
#include "support/RecordingReportSink.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

TEST(FilesTest, JoinsAndSplitsPaths) {
    EXPECT_EQ(JoinPath("/", "a.mwd"), "/a.mwd");
    // A folder that already ends in a slash, the root included, gets no second one.
    EXPECT_EQ(JoinPath("/home/u/", "a.mwd"), "/home/u/a.mwd");
    EXPECT_EQ(JoinPath("/home/u", "a.mwd"), "/home/u/a.mwd");
    EXPECT_EQ(FileNameOfPath("/home/u/曲.mwd"), "曲.mwd");
    EXPECT_EQ(FileNameOfPath("plain"), "plain");
}

TEST(FilesTest, SizesAndExistence) {
    test::CTemporaryFolder folder;
    folder.Write("five", {1, 2, 3, 4, 5});
    EXPECT_TRUE(FileExists(folder.File("five")));
    EXPECT_FALSE(FileExists(folder.File("none")));
    // The path exists, but a folder does not count as a file.
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_EQ(FileSize(folder.File("five")), 5u);
    EXPECT_EQ(FileSize(folder.Path()), 0u);  // a folder has size 0
}

TEST(FilesTest, ReadsUpToTheLimitAndTellsWhatWasLeft) {
    test::CTemporaryFolder folder;
    folder.Write("five", {1, 2, 3, 4, 5});
    Result<FileBytes> whole = ReadFileUpTo(folder.File("five"), 100);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole.value().bytes.size(), 5u);
    EXPECT_FALSE(whole.value().Truncated());
    // With a limit of 3 on a 5-byte file the first three bytes come back and the read still
    // succeeds; Truncated() is what tells the caller that more was there.
    Result<FileBytes> part = ReadFileUpTo(folder.File("five"), 3);
    ASSERT_TRUE(part);
    EXPECT_EQ(part.value().bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(part.value().Truncated());
}

// A failure is returned with what went wrong and said by no one here: the caller names the
// file and says it once.
TEST(FilesTest, FailuresAreReturnedWithTheirReasonAndNotSaid) {
    test::CTemporaryFolder folder;
    folder.Write("song", {9, 9});
    ::mkdir(folder.File("busy").c_str(), 0700);
    ::mkdir(folder.File("busy/inside").c_str(), 0700);
    const std::vector<uint8_t> bytes{1};
    // The sink has to exist before the table below, because the table's initialisers make the
    // failing calls; a report from one of them would then be recorded.
    test::CRecordingReportSink sink;
    struct Case {
        const char* name;
        Status status;
        uint32_t code;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", ReadFileUpTo(folder.File("missing"), 10).status(), kGeneFileNotFound,
         "ファイルが見つかりませんでした。"},
        {"a folder read as a file", ReadFileUpTo(folder.Path(), 10).status(), kGeneCannotOpenFile,
         "同じ名前のフォルダがあります。"},
        {"missing folder", WriteFileAtomically(folder.File("no-such-folder/song"), bytes), kGeneFileNotFound,
         "保存先のフォルダが見つかりませんでした。"},
        {"a folder in the file's place", WriteFileAtomically(folder.File("busy"), bytes), kGeneCannotOpenFile,
         "同じ名前のフォルダがあります。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fatal, because the lines after it read the report, which belongs to a failed status.
        ASSERT_FALSE(c.status);
        EXPECT_EQ(c.status.report().tag, "GENE");
        EXPECT_EQ(c.status.report().code, c.code);
        EXPECT_EQ(c.status.report().message, c.message);
    }
    if (::geteuid() != 0) {  // root may write into a read-only folder
        ::chmod(folder.Path().c_str(), 0500);
        // The old file itself is writable; it is the folder that refuses, since the new bytes
        // first go into a temporary file beside the target. The mode is restored before the
        // assertion, which leaves the test on failure and would otherwise leave a folder that
        // cannot be emptied.
        const Status refused = WriteFileAtomically(folder.File("song"), bytes);
        ::chmod(folder.Path().c_str(), 0700);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.report().message, "書き込みが許可されていません。");
    }
    EXPECT_TRUE(sink.Reports().empty());
    // The refused write left the old bytes in place.
    EXPECT_EQ(folder.Read("song"), (std::vector<uint8_t>{9, 9}));
}

// Paths are used whole or refused whole, never cut; a name at the limit still gets its
// temporary file beside it.
TEST(FilesTest, PathsPastTheLimitsAreRefusedAndNamesAtTheLimitWork) {
    test::CTemporaryFolder folder;
    // The longest name the system allows for one path component, so a temporary name made by
    // adding a suffix to it would not fit.
    const std::string longest(NAME_MAX, 'n');
    ASSERT_TRUE(WriteFileAtomically(folder.File(longest), std::vector<uint8_t>{1}));
    EXPECT_EQ(folder.Read(longest), std::vector<uint8_t>{1});

    // Each turn adds 201 bytes until the path alone reaches PATH_MAX. None of these folders is
    // created, as the length is what must be refused.
    std::string deep = folder.Path();
    while (deep.size() < PATH_MAX) deep += "/" + std::string(200, 'd');
    // The first path breaks the limit on one name by a single byte, the second the limit on the
    // whole path.
    for (const std::string& path : {folder.File(longest + "x"), deep + "/song"}) {
        const Status written = WriteFileAtomically(path, std::vector<uint8_t>{1});
        ASSERT_FALSE(written);
        EXPECT_EQ(written.report().code, kGenePathTooLong);
        EXPECT_NE(written.report().message.find("パスが長すぎます。"), std::string::npos);
        EXPECT_EQ(ReadFileUpTo(path, 1).report().code, kGenePathTooLong);
    }
    // PATH_MAX counts the terminating null, so PATH_MAX - 1 characters is the longest path that
    // fits. Slashes alone keep the limit on a single name out of play.
    EXPECT_TRUE(CheckPathLength(std::string(PATH_MAX - 1, '/')));
    EXPECT_FALSE(CheckPathLength(std::string(PATH_MAX, '/')));
}

TEST(FilesTest, AtomicWriteReplacesOrLeavesTheOldFile) {
    test::CTemporaryFolder folder;
    folder.Write("song", {9, 9});
    const std::vector<uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(WriteFileAtomically(folder.File("song"), bytes));
    EXPECT_EQ(folder.Read("song"), bytes);
    EXPECT_EQ(ListFiles(folder.Path(), "*").size(), 1u);  // no temporary left beside it
}

TEST(FilesTest, ListsMatchingFilesSortedWithoutFolders) {
    test::CTemporaryFolder folder;
    // Written out of order, so that the sorted result cannot come from the order of creation.
    folder.Write("b.mwd", {});
    folder.Write("a.mwd", {});
    folder.Write("c.mid", {});
    ::mkdir(folder.File("d.mwd").c_str(), 0700);
    EXPECT_EQ(ListFiles(folder.Path(), "*.mwd"), (std::vector<std::string>{"a.mwd", "b.mwd"}));
}

TEST(FilesTest, ContainsTextCutsThePatternAtItsStar) {
    // Only "SC" is looked for: the star and what follows it are dropped, so the missing x does not
    // matter. In the same way "abd*" below becomes "abd", which "abc" does not contain.
    EXPECT_TRUE(ContainsText("Roland SC-88", "SC*x"));
    EXPECT_FALSE(ContainsText("", "a"));
    EXPECT_FALSE(ContainsText("abc", "abd*"));
}

}  // namespace
}  // namespace tonkura

#include "common/CPersistentBlock.h"

namespace tonkura {
namespace {

TEST(PersistentBlockTest, ReadsDefaultsOrTheFileAndWritesBack) {
    test::CTemporaryFolder folder;
    const std::string path = folder.File("setup.ini");
    const std::array<uint8_t, 4> defaults{1, 2, 3, 4};
    std::array<uint8_t, 4> record{};
    {
        CPersistentBlock block(path, record, defaults);
        EXPECT_EQ(record, defaults);  // no file yet
        // Changing the record is enough. The block refers to the caller's array and saves what it
        // holds at the end of the scope, so the record must outlive the block.
        record[0] = 9;
    }
    EXPECT_EQ(folder.Read("setup.ini"), (std::vector<uint8_t>{9, 2, 3, 4}));

    // Two bytes for a record of four: the file supplies 7, 7 and the defaults supply 3, 4.
    folder.Write("setup.ini", {7, 7});
    test::CRecordingReportSink sink;
    {
        CPersistentBlock block(path, record, defaults);
        EXPECT_EQ(record, (std::array<uint8_t, 4>{7, 7, 3, 4}));  // the short file's part, then defaults
        EXPECT_TRUE(sink.Has("GENE", kGeneDataTooLarge));
    }
    // The write at the end of the scope saved the whole record, so the short file has its full
    // length again.
    EXPECT_EQ(folder.Read("setup.ini").size(), 4u);
}

}  // namespace
}  // namespace tonkura
