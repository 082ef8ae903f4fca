// Each subcommand loads only the back ends it uses, and the program still runs where a
// back-end module is missing or broken: it says so once and goes on without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura::test {
namespace {

const std::string kProgram = TONKURA_BINARY;

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

std::string NewSong(const CTemporaryFolder& folder) {
    const std::string song = folder.File("song.mwd");
    EXPECT_EQ(RunCommand(kProgram + " song new --measures 8 " + song).exitCode, 0);
    return song;
}

TEST(ModulesTest, AScriptingSubcommandLoadsNoBackEnd) {
    CTemporaryFolder folder;
    const std::string song = NewSong(folder);
    // The loader names every library it maps.
    const CommandRun run = RunCommand("LD_DEBUG=libs " + kProgram + " song dump " + song + " 2>&1 >/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_NE(run.out.find("libstdc++"), std::string::npos) << "no loader trace:\n" << run.out;
    for (const char* library : {"tonkura-synth", "tonkura-voice", "tonkura-window", "tonkura-musicxml", "libfluidsynth",
                                "libespeak-ng", "libmecab", "libasound", "libQt6Core", "libX11", "libzip", "libcrypto",
                                "libpugixml"}) {
        EXPECT_EQ(run.out.find(library), std::string::npos) << library;
    }
}

TEST(ModulesTest, TheModulesBesideTheExecutableLoad) {
    const CommandRun run = RunCommand(kProgram + " devices 2>&1");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.find("MODL"), std::string::npos) << run.out;
    // The built-in voice lists its Japanese voice.
    EXPECT_EQ(run.out.find("Voices:\n  (none)"), std::string::npos) << run.out;
    // A score written and read back goes through the MusicXML module.
    CTemporaryFolder folder;
    const std::string song = NewSong(folder);
    const CommandRun written = RunCommand(kProgram + " export " + song + " " + folder.File("song.musicxml") + " 2>&1");
    EXPECT_EQ(written.exitCode, 0) << written.out;
    const CommandRun read =
        RunCommand(kProgram + " import " + folder.File("song.musicxml") + " " + folder.File("back.mwd") + " 2>&1");
    EXPECT_EQ(read.exitCode, 0) << read.out;
    EXPECT_NE(read.out.find("\"measureCount\": 8"), std::string::npos) << read.out;
}

struct MissingCase {
    const char* name;
    std::string arguments;  // after the program; SONG and FOLDER stand for the test's files
    int exitCode;
    std::vector<std::string> missing;  // the back ends said to be missing, each once
    std::string printed;               // a line the run still prints
};

std::string Expanded(std::string text, const CTemporaryFolder& folder, const std::string& song) {
    for (const auto& [word, value] : {std::pair<std::string, std::string>{"SONG", song}, {"FOLDER", folder.Path()}}) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + value.size())) {
            text.replace(at, word.size(), value);
        }
    }
    return text;
}

TEST(ModulesTest, WithoutItsModulesTheProgramRunsAndSaysWhatIsMissingOnce) {
    const std::vector<MissingCase> cases = {
        {"console", "--console --program-folder FOLDER/program <FOLDER/keys", 0, {"synth", "voice"},
         "プログラムを終了します。"},
        {"window falls back to the console", "--program-folder FOLDER/program <FOLDER/keys", 0,
         {"window", "synth", "voice"}, "プログラムを終了します。"},
        {"devices", "devices", 0, {"synth", "voice"}, "  (none)"},
        {"say into a file", "say --wav FOLDER/said.wav あ", 1, {"voice"}, ""},
        {"reading without the dictionary", "say --reading ア", 0, {"voice"}, "ア"},
        {"arrange needs none", "arrange SONG FOLDER/song.mid --seed 1", 0, {}, "seed 1"},
        // A score can be neither read nor written: the failure names the module, once.
        {"score export", "export SONG FOLDER/song.musicxml", 1, {"MusicXML"}, ""},
        {"score import", "import FOLDER/score.musicxml FOLDER/score.mwd", 1, {"MusicXML"}, ""},
    };
    CTemporaryFolder folder;
    const std::string song = NewSong(folder);
    const std::string keys = "F1\nCtrl+Alt+A\n";
    folder.Write("keys", std::vector<uint8_t>(keys.begin(), keys.end()));
    const std::string score = "<score-partwise/>";
    folder.Write("score.musicxml", std::vector<uint8_t>(score.begin(), score.end()));
    // The folder named is the only one looked in; a broken module is no better than none.
    std::filesystem::create_directories(folder.File("modules"));
    const std::string broken = "not a module";
    folder.Write("modules/tonkura-voice.so", std::vector<uint8_t>(broken.begin(), broken.end()));
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = RunCommand("HOME=" + folder.Path() + " TONKURA_MODULE_DIR=" + folder.File("modules") +
                                          " " + kProgram + " " + Expanded(c.arguments, folder, song) + " 2>&1");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        EXPECT_EQ(Count(run.out, "MODL60000001"), c.missing.size()) << run.out;
        for (const std::string& backEnd : c.missing) EXPECT_EQ(Count(run.out, "(" + backEnd + ": "), 1u) << run.out;
        if (!c.printed.empty()) {
            EXPECT_NE(("\n" + run.out).find("\n" + c.printed + "\n"), std::string::npos) << run.out;
        }
    }
}

}  // namespace
}  // namespace tonkura::test
