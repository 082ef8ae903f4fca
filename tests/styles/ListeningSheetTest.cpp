/*
 * Runs the built program as a separate process and checks its styles and arrange subcommands from
 * the outside. RunTool supplies the exit code and standard output; CountOf and BlockOf then pick
 * the printed text apart. The last test also reads back the music files that a run leaves in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineTestSupport.h"
#include "song/SongFile.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

// Runs the program with the arguments; its standard output, and the exit code in code.
std::string RunTool(const std::string& arguments, int& code) {
    const CommandRun run = RunCommand(std::string(TONKURA_BINARY) + " " + arguments + " 2>/dev/null");
    code = run.exitCode;
    return run.out;
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    // Moving on by one character also counts overlapping matches: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The block of one style in the sheet: from its line to the next style's.
std::string BlockOf(const std::string& sheet, const std::string& name) {
    const size_t start = sheet.find(name);
    if (start == std::string::npos) return {};
    // The search starts after the name's own line, which holds that style's tempo. The block
    // therefore ends at the next style's " bpm " and includes the beginning of that style's line.
    // The last style finds no such mark and runs to the end of the sheet.
    const size_t end = sheet.find(" bpm ", sheet.find('\n', start));
    return sheet.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ListeningSheet, ListsEveryStyleWithTempoMeterInstrumentsAndDrums) {
    int code = -1;
    const std::string sheet = RunTool("styles", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(CountOf(sheet, " bpm "), 156);
    EXPECT_EQ(CountOf(sheet, "category "), 9);
    const std::string bossa = BlockOf(sheet, "/ Bossanova ");
    EXPECT_NE(bossa.find("accompaniment: Acoustic Guitar (nylon)"), std::string::npos) << bossa;
    const std::string waltz = BlockOf(sheet, "/ Jazz Waltz");
    EXPECT_NE(waltz.find("150.0 bpm  3/4"), std::string::npos) << waltz;
    EXPECT_NE(BlockOf(sheet, "/ Healin Harp").find("drums: no drums"), std::string::npos);
    EXPECT_NE(BlockOf(sheet, "/ Latin Rock").find("solo: random"), std::string::npos) << "group codes are named";
}

TEST(ListeningSheet, TheSheetGivesEveryStyleItsGrooveOnOneLine) {
    int code = -1;
    const std::string sheet = RunTool("styles --sheet", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(CountOf(sheet, "\n"), 156);
    EXPECT_EQ(CountOf(sheet, "; backbeat "), 156) << "every style has its row of the genre table";
    const size_t trance = sheet.find("8-4 Trance");
    // This must stop the test, since substr throws when its start is npos.
    ASSERT_NE(trance, std::string::npos);
    const std::string line = sheet.substr(trance, sheet.find('\n', trance) - trance);
    EXPECT_NE(line.find("kick 1 2 3 4"), std::string::npos) << line;
    EXPECT_NE(line.find("drums 42: four on the floor"), std::string::npos) << line;
}

TEST(ListeningSheet, ArrangesOneSongInEveryStyleIntoItsOwnFile) {
    CTemporaryFolder folder;
    CSongData song = MakeSong({.measures = 16});
    // 60,000,000 microseconds a minute over 100 beats gives the 600000 per quarter expected of
    // each file below.
    song.attributes().tempo = 100;  // every style plays at the song's tempo, as one arrangement does
    folder.Write("song.mwd", BuildSongImage(song));
    int code = -1;
    const std::string out = RunTool("arrange --all-styles " + folder.File("song.mwd") + " " + folder.File("sheet") + " --seed 4", code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("seed 4"), std::string::npos);
    int files = 0;
    // The iterator throws if the folder does not exist, so a run that made none fails here, before
    // the count.
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("sheet"))) {
        ++files;
        const std::vector<uint8_t> bytes = folder.Read("sheet/" + entry.path().filename().string());
        const ReadBack read = ReadArrangement(bytes);
        EXPECT_EQ(read.format, 1) << entry.path();
        EXPECT_NE(read.Channel(1), nullptr) << entry.path();
        EXPECT_EQ(read.tempo, 600000) << entry.path();
    }
    // Two styles writing to the same file name would make this count fall short.
    EXPECT_EQ(files, 156);
    EXPECT_TRUE(std::filesystem::exists(folder.File("sheet/2-17 Jazz Waltz.mid")));
}

}  // namespace
}  // namespace tonkura::test
