/*
 * Runs the built program as a child process and checks what its arrange command prints and writes.
 * Both tests first have the program build the ballad's song file in a temporary folder, then
 * arrange it from there. One reads the JSON report from the end of the output; the other compares
 * the files of two runs with the same seed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/Files.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

// The ballad's song file, made by the program's own library builder.
std::string BalladSong(const CTemporaryFolder& folder) {
    // Error output is merged in so that a failed build explains itself in the test log. The path
    // is returned even then, and the caller's next command fails in turn.
    const CommandRun built = RunCommand(std::string(TONKURA_BINARY) + " library build " +
                                        ShellQuoted(std::string(TONKURA_TEST_DATA) + "/charts") + " " +
                                        ShellQuoted(folder.Path()) + " 2>&1");
    EXPECT_EQ(built.exitCode, 0) << built.out;
    return folder.File("minor-ballad.mwd");
}

nlohmann::json LastLineAsJson(const std::string& out) {
    // The search starts at the second-last character, so the newline that ends the output is not
    // taken for the start of the last line. In "seed 3\n{}\n" it finds the newline at index 6 and
    // parses from 7. With no earlier newline the whole text is parsed.
    const size_t start = out.rfind('\n', out.size() - 2);
    // Parsing without exceptions: bad text gives a discarded value, which the caller checks for.
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
}

TEST(ReportCommandTest, ArrangePrintsTheReportOfItsFileAsJson) {
    if (!FileExists("/usr/share/sounds/sf2/default-GM.sf2")) GTEST_SKIP() << "no General MIDI soundfont";
    const CTemporaryFolder folder;
    const std::string song = BalladSong(folder);
    const CommandRun run = RunCommand(std::string(TONKURA_BINARY) + " arrange " + ShellQuoted(song) + " " +
                                      ShellQuoted(folder.File("out.mid")) + " --seed 3 --category 0 --style 1 --report");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    ASSERT_EQ(run.out.rfind("seed 3\n", 0), 0u) << run.out;
    const nlohmann::json report = LastLineAsJson(run.out);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    // Five notes of the ballad are tied over a bar line; all its written notes of a beat or more are checked.
    EXPECT_GE(report["heldNotes"].get<int>(), 5);
    EXPECT_TRUE(report["level"].contains("buriedShare"));
    ASSERT_TRUE(report["parts"].is_array());
    // The chart has no words, so its notes are the solo line's: a lead either way.
    bool melody = false;
    for (const auto& part : report["parts"]) melody = melody || part["role"] == "lead";
    EXPECT_TRUE(melody) << run.out;
}

TEST(ReportCommandTest, PlainNoEndingAndOneMeasureArrangeAndTheSeedRepeats) {
    const CTemporaryFolder folder;
    const std::string song = BalladSong(folder);
    const std::string arrange = std::string(TONKURA_BINARY) + " arrange " + ShellQuoted(song) + " ";
    for (const char* flags : {"--plain", "--no-ending", "--plain --no-ending", "--measure 2"}) {
        SCOPED_TRACE(flags);
        const CommandRun first = RunCommand(arrange + ShellQuoted(folder.File("a.mid")) + " --seed 5 " + flags + " 2>&1");
        const CommandRun second = RunCommand(arrange + ShellQuoted(folder.File("b.mid")) + " --seed 5 " + flags + " 2>&1");
        // The file names are reused for each set of flags, so a failed run must stop here;
        // otherwise files left from the round before could be compared and found equal.
        ASSERT_EQ(first.exitCode, 0) << first.out;
        ASSERT_EQ(second.exitCode, 0) << second.out;
        EXPECT_EQ(folder.Read("a.mid"), folder.Read("b.mid"));
    }
}

}  // namespace
}  // namespace tonkura::test
