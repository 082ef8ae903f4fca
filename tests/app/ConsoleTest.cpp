/*
 * Runs the built program as a child process through the shell and judges it from outside: by its
 * exit code, the sentences on standard output, and the files and MIDI log it leaves behind. Keys
 * arrive as text from a file, a named pipe or a timed script, and a temporary folder per test
 * holds the program folder, so each test begins with a first start. Output is split into lines,
 * and since the farewell comes last, checks often count from the end. One test calls the
 * line-joining function directly instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/TextJoin.h"
#include "common/Files.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

// Splits at line feeds. A final line feed adds no empty line, while an empty line in the middle is
// kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        // Without another line feed the search yields npos, which the minimum turns into the end
        // of the text; the position then moves past the end and the loop stops.
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// Feeds the keys from a file, so the program meets the end of its input after the last one. Error
// output is dropped and only the spoken sentences are returned. A wrong exit code fails the test,
// but the output still comes back for the checks that follow.
std::string RunConsole(const test::CTemporaryFolder& folder, const std::string& input) {
    folder.Write("input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string command = std::string(TONKURA_BINARY) + " --console --program-folder " + folder.File("program") +
                                " --midi-log " + folder.File("midi.log") + " <" + folder.File("input.txt") +
                                " 2>/dev/null";
    const test::CommandRun run = test::RunCommand(command);
    EXPECT_EQ(run.exitCode, 0);
    return run.out;
}

TEST(ConsoleTest, FirstSessionOnAFreshProgramFolder) {
    test::CTemporaryFolder folder;
    const std::vector<std::string> lines = Lines(RunConsole(folder, "F\n4 Ctrl+L\nCtrl+Q\n"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(),
              "ｱｺｰｽﾃｨｯｸの音楽スタイルで新しく４拍子の曲を作成しました。現在の状態を知るには、アルト コントロール "
              "Aを押してください。");
    // The farewell is the last line, so the answer to Ctrl+L is the one before it. It already
    // names beat 2, because the note typed with F and 4 filled beat 1.
    EXPECT_EQ(lines[lines.size() - 2], "[1ショウセツメ] [2ハクメ オモテ 1]　休符 コード Cメジャー");
    EXPECT_EQ(lines.back(), "プログラムを終了します。");
    EXPECT_EQ(FileSize(folder.File("program/shortcut.dat")), 4u + 165 * kShortcutRecordSize);
    EXPECT_EQ(FileSize(folder.File("program/setup.ini")), 672u);
    const std::vector<uint8_t> log = folder.Read("midi.log");
    // 91 is a note-on for the second MIDI channel, 3C is note 60, the pitch the F key enters, and
    // 7F is the full velocity 127.
    EXPECT_NE(std::string(log.begin(), log.end()).find(" 91 3C 7F\n"), std::string::npos);
}

TEST(ConsoleTest, EndOfInputShutsDownAndTheStatusKeyAnswers) {
    test::CTemporaryFolder folder;
    // Neither an exit key nor a final line feed is given, so the end of the input has to end the
    // program. The unknown key must leave no line on standard output, or the status answer would
    // not be second to last.
    const std::vector<std::string> lines = Lines(RunConsole(folder, "Ctrl+Alt+A NoSuchKey"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("コントロール F1 ", 0), 0u);
    EXPECT_EQ(lines.back(), "プログラムを終了します。");
    EXPECT_EQ(FileSize(folder.File("program/setup.ini")), 672u);
}

TEST(ConsoleTest, AFileThatCannotBeWrittenIsSaidOnceByNameWithTheReason) {
    test::CTemporaryFolder folder;
    // A folder where the shortcut file would be written.
    std::filesystem::create_directories(folder.File("program/shortcut.dat"));
    const std::vector<std::string> lines = Lines(RunConsole(folder, "Ctrl+L"));
    const auto named = [](const std::string& line) { return line.find("shortcut.dat") != std::string::npos; };
    // Exactly one line may name the file: the failure must be said, and not repeated when the
    // program ends. The helper also expects exit code 0, so the failure must not end the session
    // abnormally.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), named), 1);
    const auto report = std::find_if(lines.begin(), lines.end(), named);
    ASSERT_NE(report, lines.end());
    EXPECT_TRUE(report->starts_with("GENE01000007 "));
    EXPECT_NE(report->find("/program/shortcut.datを保存できませんでした。同じ名前のフォルダがあります。"), std::string::npos);
}

TEST(ConsoleTest, LineBreaksBecomeABlankBetweenWordsAndNothingAfterAJapaneseStop) {
    // A run of breaks becomes one blank, with a carriage return and line feed counting as a single
    // break. Breaks at either end vanish, an existing blank is not doubled, and after a Japanese
    // full stop or comma nothing is inserted.
    const std::pair<std::string, std::string> cases[] = {
        {"How I wonder what you are!\nUp above", "How I wonder what you are! Up above"},
        {"one\r\ntwo\rthree\n\nfour", "one two three four"},
        {"きらきらひかる\nおそらのほしよ", "きらきらひかる おそらのほしよ"},
        {"ください。\nあるいは、\r\nそれ", "ください。あるいは、それ"},
        {"\nends\n and\n", "ends and"},
    };
    for (const auto& [text, line] : cases) EXPECT_EQ(OneLine(text), line) << text;
}

TEST(ConsoleTest, ATerminationSignalEndsTheProgramAsTheExitKeyDoes) {
    test::CTemporaryFolder folder;
    // Standard input stays open, so only the signal can end the program; the greeting says
    // it is ready for keys.
    const std::string in = folder.File("in");
    const std::string out = folder.File("out.txt");
    // The sleeping process holds the writing end of the pipe open, so the program never sees the
    // end of its input. The loop looks for the greeting up to 600 times at 0.05 seconds, about 30
    // seconds, before the signal is sent. Program output goes to a file, which leaves the echoed
    // exit code as the script's own output.
    const std::string script =
        "mkfifo " + in + "; sleep 60 >" + in + " & keep=$!; " + std::string(TONKURA_BINARY) +
        " --console --program-folder " + folder.File("program") + " <" + in + " >" + out +
        " 2>/dev/null & pid=$!; "
        "for i in $(seq 600); do grep -q 'を押してください' " + out + " 2>/dev/null && break; sleep 0.05; done; "
        "kill -TERM $pid; wait $pid; code=$?; kill $keep; echo $code";
    // A process killed by an unhandled SIGTERM would show 128 + 15 = 143 here; 0 means the program
    // caught the signal and ended by itself.
    EXPECT_EQ(test::RunCommand(script).out, "0\n");
    const std::vector<uint8_t> said = folder.Read("out.txt");
    const std::vector<std::string> lines = Lines(std::string(said.begin(), said.end()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "プログラムを終了します。");
    EXPECT_EQ(FileSize(folder.File("program/setup.ini")), 672u);
}

}  // namespace
}  // namespace tonkura

namespace tonkura {
namespace {

// The program on the console with its documents folder inside the test's folder.
std::string RunConsoleWith(const test::CTemporaryFolder& folder, const std::string& input, const std::string& song) {
    // Differs from the helper above in pointing the home and documents folders into the test's
    // folder, and in taking a song file as an argument. An empty song merely leaves an extra blank
    // in the command. No MIDI log is asked for.
    folder.Write("input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string command = "HOME=" + folder.Path() + " XDG_DOCUMENTS_DIR=" + folder.File("docs") + " " +
                                std::string(TONKURA_BINARY) + " --console --program-folder " +
                                folder.File("program") + " " + song + " <" + folder.File("input.txt") + " 2>/dev/null";
    const test::CommandRun run = test::RunCommand(command);
    EXPECT_EQ(run.exitCode, 0);
    return run.out;
}

std::string LineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines) {
        if (line.rfind(start, 0) == 0) return line;
    }
    // An empty string means that no line begins so, which is why callers compare with "".
    return {};
}

TEST(ConsoleFilesTest, ASavedSongOpensFromTheCommandLineAndTheLibraryIsInstalled) {
    test::CTemporaryFolder folder;
    std::filesystem::create_directories(folder.File("docs"));
    const std::vector<std::string> first =
        Lines(RunConsoleWith(folder, "Ctrl+T Ctrl+T Ctrl+Alt+S Ctrl+I Ctrl+S S O N G 1 Enter Ctrl+Q\n", ""));
    const std::string info = LineStarting(first, "タイトル");
    // Two presses of Ctrl+T lower the tempo from the default 120 to 118, which gives the saved
    // song a value that a new song would not have.
    EXPECT_EQ(info, "タイトル「名称未設定」拍子「よんぶんの4」テンポ「118BPM」小節数「4」");
    EXPECT_NE(LineStarting(first, "SONG1を保存しました。"), "");
    const std::string saved = folder.File("docs/SONG1.mwd");
    ASSERT_TRUE(FileExists(saved));
    // The shipped library is in the program folder after the first start.
    EXPECT_GE(ListFiles(folder.File("program/Archive"), "*.mwd").size(), 12u);

    // The program folder is the one from the first run, and the saved song is named on the command
    // line. An equal information line shows that tempo, title, beat and length survived the file.
    const std::vector<std::string> second = Lines(RunConsoleWith(folder, "Ctrl+I Ctrl+Q\n", saved));
    EXPECT_NE(LineStarting(second, "SONG1.mwdを読み込みました。"), "");
    EXPECT_EQ(LineStarting(second, "タイトル"), info);

    // A library song by the chooser, then a real MIDI file's channel 1 imported and exported.
    const std::string midi = "/usr/share/games/openttd/baseset/openmsx/chemistry_lab.mid";
    // The checks above have already run by now; a machine without this file merely leaves out the
    // import and export, and the test counts as skipped.
    if (!FileExists(midi)) GTEST_SKIP() << "no " << midi;
    std::filesystem::copy_file(midi, folder.File("docs/lab.mid"));
    const std::vector<std::string> third =
        Lines(RunConsoleWith(folder, "Ctrl+A Up Enter Ctrl+M Enter Ctrl+X L A B Enter\n", ""));
    EXPECT_NE(LineStarting(third, "ライブラリからMWDファイルを読み込みます。"), "");
    EXPECT_NE(LineStarting(third, "lab.midを読み込みました。"), "");
    // The end of the input waits for the export before the program ends. Saved is said
    // exactly when the file is there, and midicsv reads the arranged notes in it.
    const bool saidSaved = !LineStarting(third, "MIDIファイルを保存しました。").empty();
    // The export LAB.mid differs from the imported lab.mid by case alone, so this needs a file
    // system that tells the two apart.
    ASSERT_EQ(saidSaved, FileExists(folder.File("docs/LAB.mid")));
    ASSERT_TRUE(saidSaved);
    const std::string csv = folder.File("lab.csv");
    // Needs the midicsv program installed; a missing command gives a nonzero status and fails
    // here.
    ASSERT_EQ(std::system(("midicsv " + folder.File("docs/LAB.mid") + " " + csv).c_str()), 0);
    const std::vector<uint8_t> text = folder.Read("lab.csv");
    EXPECT_NE(std::string(text.begin(), text.end()).find("Note_on_c"), std::string::npos);
}

}  // namespace
}  // namespace tonkura


namespace tonkura {
namespace {

// Two notes typed, the measure played through the real arrangement and player; the input
// stays open until the end of the playback is said, then a second playback is stopped.
TEST(ConsolePlaybackTest, TheMeasureIsArrangedPlayedAndStoppedInTheSpokenOrder) {
    test::CTemporaryFolder folder;
    const std::string out = folder.File("out.txt");
    // Waits until the program has said a sentence the given number of times.
    auto waitUntil = [&](const std::string& text, int times) {
        return "for i in $(seq 1200); do [ \"$(grep -c '" + text + "' " + out + " 2>/dev/null)\" -ge " +
               std::to_string(times) + " ] && break; sleep 0.05; done; ";
    };
    // The part in parentheses types the keys, and its end closes the program's input. The start of
    // playback is awaited for the second time because the first playback already left one such
    // line in the output.
    const std::string script = "(printf 'F\\n4\\nG\\n4\\nSpace\\n'; " + waitUntil("演奏が終了しました", 1) +
                               "printf 'Space\\n'; " + waitUntil("演奏を開始します", 2) + "printf 'Space\\n'; " +
                               waitUntil("演奏を停止します", 1) + ") | " + std::string(TONKURA_BINARY) +
                               " --console --program-folder " + folder.File("program") + " --midi-log " +
                               folder.File("midi.log") + " >" + out + " 2>/dev/null";
    // The quoted here-document hands the script to bash without the outer shell expanding its
    // dollar signs and quotes. The status of a pipeline is that of its last command, here the
    // program itself.
    ASSERT_EQ(std::system(("bash -c \"$(cat <<'EOS'\n" + script + "\nEOS\n)\"").c_str()), 0);
    const std::vector<uint8_t> said = folder.Read("out.txt");
    std::vector<std::string> answers;
    for (const std::string& line : Lines(std::string(said.begin(), said.end()))) {
        // Drops the greeting, the readings of typed notes and the farewell, so the comparison is
        // about playback sentences alone.
        if (line.rfind("演奏", 0) == 0 || line.rfind("ファイルを作成", 0) == 0) answers.push_back(line);
    }
    const std::vector<std::string> expected = {"ファイルを作成します。", "演奏を開始します。", "演奏が終了しました。",
                                               "ファイルを作成します。", "演奏を開始します。", "演奏を停止します。"};
    EXPECT_EQ(answers, expected);
    // The typed notes were sent by the player on the melody's channel, from the arranged file.
    const std::vector<uint8_t> bytes = folder.Read("midi.log");
    const std::string log(bytes.begin(), bytes.end());
    // 9F is a note-on for channel 16, and 3C and 3E are the notes 60 and 62 typed with F and G.
    // Typing sounds go out on another channel, as 91 in the first test shows, so they cannot
    // satisfy this check.
    EXPECT_NE(log.find(" 9F 3C "), std::string::npos);
    EXPECT_NE(log.find(" 9F 3E "), std::string::npos);
    EXPECT_TRUE(FileExists(folder.File("program/temp.mid")));
}

}  // namespace
}  // namespace tonkura
