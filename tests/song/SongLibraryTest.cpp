// The song library: listing song files, installing the shipped songs, and the songs themselves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/Files.h"
#include "song/SongErrors.h"
#include "song/SongFile.h"
#include "song/SongLibrary.h"
#include "song/SongText.h"
#include "support/RecordingReportSink.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

// TONKURA_SOURCE_DATA must be defined by the build as a string naming the data folder.
const std::string kShippedLibrary = std::string(TONKURA_SOURCE_DATA) + "/Archive";
const std::string kLibrarySources = std::string(TONKURA_SOURCE_DATA) + "/Archive-src";

// Copies the bytes without any conversion, so line ends and text encoding stay exactly as they are
// in the file.
std::string TextOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(ListSongFiles, SongFilesOfAnyCaseSortedByName) {
    test::CTemporaryFolder folder;
    // The last three names must be left out: one has another extension, one has no dot before mwd,
    // and one only contains .mwd in the middle.
    for (const char* name : {"b.mwd", "A.MWD", "c.Mwd", "notes.txt", "mwd", "song.mwd.bak"}) folder.Write(name, {1});
    // A folder is not a song file, even when its name ends like one.
    ASSERT_EQ(::mkdir(folder.File("folder.mwd").c_str(), 0755), 0);
    EXPECT_EQ(ListSongFiles(folder.Path()), (std::vector<std::string>{"A.MWD", "b.mwd", "c.Mwd"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListSongFiles(folder.File("missing")).empty());
}

TEST(InstallSongLibrary, FillsAMissingOrEmptyLibraryAndNeverReplacesAFile) {
    test::CTemporaryFolder shipped;
    shipped.Write("one.mwd", {1, 2});
    shipped.Write("two.mwd", {3});
    shipped.Write("readme.txt", {4});

    test::CTemporaryFolder missing;
    Result<int> installed = InstallSongLibrary(shipped.Path(), missing.Path());
    ASSERT_TRUE(installed);
    // The result counts the files copied; readme.txt is not a song and is neither counted nor
    // installed.
    EXPECT_EQ(installed.value(), 2);
    EXPECT_EQ(ListSongFiles(missing.File("Archive")), (std::vector<std::string>{"one.mwd", "two.mwd"}));
    EXPECT_EQ(missing.Read("Archive/one.mwd"), (std::vector<uint8_t>{1, 2}));

    // A library with a song of the user's own is left alone.
    test::CTemporaryFolder used;
    ASSERT_EQ(::mkdir(used.File("Archive").c_str(), 0755), 0);
    used.Write("Archive/mine.mwd", {9});
    // One song is enough to stop the installation, although neither shipped name would clash with
    // it.
    installed = InstallSongLibrary(shipped.Path(), used.Path());
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed.value(), 0);
    EXPECT_EQ(ListSongFiles(used.File("Archive")), (std::vector<std::string>{"mine.mwd"}));

    // An empty library is filled, but a name already taken (here by a folder) keeps what it is.
    test::CTemporaryFolder empty;
    ASSERT_EQ(::mkdir(empty.File("Archive").c_str(), 0755), 0);
    // ListSongFiles skips folders, so the library still counts as empty although this name is
    // taken.
    ASSERT_EQ(::mkdir(empty.File("Archive/one.mwd").c_str(), 0755), 0);
    installed = InstallSongLibrary(shipped.Path(), empty.Path());
    ASSERT_TRUE(installed);
    // Only two.mwd is copied; one.mwd is passed over without failing the installation.
    EXPECT_EQ(installed.value(), 1);
    EXPECT_EQ(ListSongFiles(empty.File("Archive")), (std::vector<std::string>{"two.mwd"}));
}

TEST(InstallSongLibrary, AProgramFolderThatCannotTakeTheLibraryFails) {
    test::CTemporaryFolder shipped;
    shipped.Write("one.mwd", {1});
    test::CRecordingReportSink reports;
    // Folders cannot be created under /proc on Linux even by root, so this fails whichever user
    // runs the tests.
    EXPECT_FALSE(InstallSongLibrary(shipped.Path(), "/proc/no-such-folder"));
}

// Every shipped song opens with its title and as a famous song, and is exactly what its
// text source gives. Arranging each of them is checked with the arrangement engine.
TEST(SongLibrary, EveryShippedSongOpensWithItsTitleAndMatchesItsSource) {
    const std::vector<std::string> songs = ListSongFiles(kShippedLibrary);
    // Without a minimum, a wrong or empty folder would pass, because the loop would have nothing
    // to check.
    ASSERT_GE(songs.size(), 12u);
    for (const std::string& name : songs) {
        SCOPED_TRACE(name);
        // Cuts off the four characters of .mwd, in whatever case, and looks for the source of the
        // same name. Sources are read up to 1 MiB.
        Result<FileBytes> source = ReadFileUpTo(kLibrarySources + "/" + name.substr(0, name.size() - 4) + ".txt", 1 << 20);
        ASSERT_TRUE(source);
        const std::string text = TextOf(source.value().bytes);
        Result<CSongData> written = ParseSongText(text);
        // Prints the parser's report, whose message names the faulty line of the source.
        ASSERT_TRUE(written) << written.report().Line();

        const std::string path = kShippedLibrary + "/" + name;
        Result<SongSummary> summary = ReadSongSummary(path);
        ASSERT_TRUE(summary);
        EXPECT_FALSE(summary.value().title.empty());
        // Searching with the line end included makes the whole title match, so a title cut short
        // in the song file would be noticed. The source must therefore end its lines with a plain
        // newline.
        EXPECT_NE(text.find("title " + summary.value().title + "\n"), std::string::npos) << summary.value().title;
        EXPECT_TRUE(summary.value().famous);

        Result<FileBytes> shipped = ReadFileUpTo(path, kLargestSongFileSize);
        ASSERT_TRUE(shipped);
        // Compares whole images, so a shipped song has to be rebuilt whenever its source or the
        // bytes written for it change.
        EXPECT_EQ(shipped.value().bytes, BuildSongImage(written.value())) << "regenerate with: tonkura library build";
        // Opened and saved again, the song keeps every byte.
        Result<CSongData> opened = ParseSongImage(shipped.value().bytes, shipped.value().fileSize);
        ASSERT_TRUE(opened);
        EXPECT_EQ(BuildSongImage(opened.value()), shipped.value().bytes);
    }
}

TEST(ParseSongText, ReadsMeasuresChordsNotesAndSyllables) {
    // Lengths count eighths: 1 + 0.5 + 0.5 + 2 + 2 = 6, which fills 3 beats. Chords stand before
    // the bar, one for each beat here, and notes after it.
    Result<CSongData> song = ParseSongText(
        "title T\nkey F\nbeats 3\ntempo 90\nfamous 100\nlyrics one\nlyrics two\n"
        "# a comment\n"
        "m F Bb - | F4/1=ら A4/0.5 C5/0.5 r/2 F5/2\n");
    ASSERT_TRUE(song) << song.report().Line();
    const CSongData& s = song.value();
    EXPECT_EQ(s.beatsPerMeasure(), 3);
    EXPECT_EQ(s.measureCount(), 1);
    EXPECT_EQ(s.attributes().tempo, 90);
    // Each lyrics line adds one line of text, joined with a carriage return and newline.
    EXPECT_EQ(s.lyricsText(), "one\r\ntwo");
    EXPECT_EQ(s.Chord(0).name, "F ");
    // Flats are stored under the name of the sharp, so Bb becomes A#.
    EXPECT_EQ(s.Chord(1).name, "A# ");
    // The dash repeats the chord of the beat before.
    EXPECT_EQ(s.Chord(2).name, "A# ");
    EXPECT_EQ(s.Eighth(0).cell, (std::array<int32_t, 3>{65, CELL_HOLD, CELL_NOT_TRIPLET}));
    EXPECT_EQ(s.Eighth(0).lyric[0], "ら");
    // The two half-length notes share eighth 1: A4 (69) in its first cell and C5 (72) in its
    // second.
    EXPECT_EQ(s.Eighth(1).cell[0], 69);
    EXPECT_EQ(s.Eighth(1).cell[1], 72);
    EXPECT_EQ(s.Eighth(2).cell[0], CELL_REST);
    // The rest takes eighths 2 and 3, so F5 starts at eighth 4.
    EXPECT_EQ(s.Eighth(4).cell[0], 77);
}

TEST(ParseSongText, MistakesNameTheirLine) {
    // The line field is the expected end of the message, the number of the faulty line in
    // parentheses. Lines count from 1.
    struct Case {
        const char* name;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"measure not filled", "m C | C4/2\n", "(1)"},
        {"measure overfilled", "m C | C4/8 D4/1\n", "(1)"},
        {"unknown length", "\nm C | C4/2.5 C4/5.5\n", "(2)"},
        {"unknown pitch", "m C | H4/8\n", "(1)"},
        {"unknown key", "key H\nm C | C4/8\n", "(1)"},
        {"three chords in 4/4", "m C | C4/8\nm C F G | C4/8\n", "(2)"},
        {"repeat before any chord", "m - | C4/8\n", "(1)"},
        {"no measures", "title T\n", "(2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<CSongData> song = ParseSongText(c.text);
        ASSERT_FALSE(song);
        EXPECT_EQ(song.report().tag, "SGDT");
        EXPECT_EQ(song.report().code, kSongTextBadLine);
        EXPECT_TRUE(song.report().message.ends_with(c.line)) << song.report().message;
    }
}

}  // namespace
}  // namespace tonkura
