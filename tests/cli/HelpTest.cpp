// Each subcommand's --help names every option it takes, and so does the manual page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace tonkura::test {
namespace {

// True when a line of the help starts with the option (the summary line may name it too).
bool Listed(const std::string& help, const std::string& option) {
    size_t start = 0;
    while (start < help.size()) {
        size_t end = help.find('\n', start);
        if (end == std::string::npos) end = help.size();
        const size_t first = help.find_first_not_of(' ', start);
        if (first < end && first > start && help.compare(first, option.size(), option) == 0) return true;
        start = end + 1;
    }
    return false;
}

struct HelpCase {
    std::string subcommand;
    std::vector<std::string> options;
};

const std::vector<HelpCase>& Cases() {
    static const std::vector<HelpCase> cases = {
        {"arrange",
         {"--list-patterns", "--category", "--style", "--seed", "--measure", "--tempo", "--wav", "--all-styles",
          "--program-folder", "--accompaniment", "--second-accompaniment", "--bass", "--drums", "--drum-set"}},
        {"import", {"--channel", "FILE.mid", "OUT.mwd"}},
        {"export", {"SONG.mwd", "OUT.musicxml"}},
        {"styles", {"--category"}},
        {"library", {"build", "install"}},
        {"library build", {"SOURCE_DIR", "TARGET_DIR"}},
        {"library install", {"SHIPPED_DIR", "PROGRAM_DIR"}},
        {"play", {"--output", "--soundfont", "--wav"}},
        {"say", {"--voice", "--rate", "--volume", "--format", "--engine", "--wav", "--reading"}},
        {"song", {"new", "dump"}},
        {"song new", {"--beats", "--measures"}},
        {"midi", {"dump", "stat", "copy"}},
        {"devices", {}},
    };
    return cases;
}

TEST(HelpTest, EverySubcommandListsTheOptionsItTakes) {
    for (const HelpCase& c : Cases()) {
        SCOPED_TRACE(c.subcommand);
        const CommandRun run = RunCommand(std::string(TONKURA_BINARY) + " " + c.subcommand + " --help 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_TRUE(Listed(run.out, "-h,--help")) << run.out;
        for (const std::string& option : c.options) EXPECT_TRUE(Listed(run.out, option)) << option << " in\n" << run.out;
    }
}

// The option as roff writes it, dashes as minus signs.
std::string RoffName(const std::string& option) {
    std::string name;
    for (char c : option) name += c == '-' ? std::string("\\-") : std::string(1, c);
    return name;
}

// The page is written at build time from the parsers the subcommands use; each subcommand
// has its section with its options, the console's keys are listed, and the page is clean.
TEST(HelpTest, TheManualPageListsEverySubcommandAndOption) {
    std::ifstream file(TONKURA_MAN_PAGE);
    ASSERT_TRUE(file) << TONKURA_MAN_PAGE;
    std::stringstream read;
    read << file.rdbuf();
    const std::string page = read.str();
    for (const HelpCase& c : Cases()) {
        SCOPED_TRACE(c.subcommand);
        const size_t section = page.find(".SS \"tonkura " + c.subcommand + "\"\n");
        ASSERT_NE(section, std::string::npos);
        for (const std::string& option : c.options) {
            const bool word = option.rfind("--", 0) != 0;
            const std::string shown = word ? option : "\\fB" + RoffName(option) + "\\fR";
            EXPECT_NE(page.find(shown, section), std::string::npos) << option;
        }
    }
    for (const char* option : {"\\-\\-console", "\\-\\-window", "\\-\\-program\\-folder", "\\-\\-midi\\-log", "Ctrl+Alt+A",
                               "\\fBPageDown\\fR", "\\fBEscape\\fR"}) {
        EXPECT_NE(page.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(page.find("\\-\\-man"), std::string::npos) << "the generating option is hidden";
    if (!HaveProgram("mandoc")) GTEST_SKIP() << "mandoc is not installed";
    const CommandRun lint = RunCommand("mandoc -Tlint -W warning " + ShellQuoted(TONKURA_MAN_PAGE) + " 2>&1");
    EXPECT_EQ(lint.exitCode, 0) << lint.out;
    EXPECT_EQ(lint.out, "");
}

}  // namespace
}  // namespace tonkura::test
