#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/Files.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string RunConsole(const test::CTemporaryFolder& folder, const std::string& input) {
    folder.Write("input.txt", std::vector<uint8_t>(input.begin(), input.end()));
    const std::string command = std::string(TONKURA_BINARY) + " --console --program-folder " + folder.File("program") +
                                " --midi-log " + folder.File("midi.log") + " <" + folder.File("input.txt") +
                                " 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    EXPECT_EQ(::pclose(pipe), 0);
    return out;
}

TEST(ConsoleTest, FirstSessionOnAFreshProgramFolder) {
    test::CTemporaryFolder folder;
    const std::vector<std::string> lines = Lines(RunConsole(folder, "F\n4 Ctrl+L\nCtrl+Q\n"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(),
              "ｱｺｰｽﾃｨｯｸの音楽スタイルで新しく４拍子の曲を作成しました。現在の状態を知るには、アルト コントロール "
              "Aを押してください。");
    EXPECT_EQ(lines[lines.size() - 2], "[1ショウセツメ] [2ハクメ オモテ 1]　休符 コード Cメジャー");
    EXPECT_EQ(lines.back(), "プログラムを終了します。");
    EXPECT_EQ(FileSize(folder.File("program/shortcut.dat")), 41128u);
    EXPECT_EQ(FileSize(folder.File("program/setup.ini")), 672u);
    const std::vector<uint8_t> log = folder.Read("midi.log");
    EXPECT_NE(std::string(log.begin(), log.end()).find(" 91 3C 7F\n"), std::string::npos);
}

TEST(ConsoleTest, EndOfInputShutsDownAndTheStatusKeyAnswers) {
    test::CTemporaryFolder folder;
    const std::vector<std::string> lines = Lines(RunConsole(folder, "Ctrl+Alt+A NoSuchKey"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("コントロール F1 ", 0), 0u);
    EXPECT_EQ(lines.back(), "プログラムを終了します。");
    EXPECT_EQ(FileSize(folder.File("program/setup.ini")), 672u);
}

}  // namespace
}  // namespace tonkura
