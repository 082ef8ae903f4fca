// Each subcommand's --help names every option it takes.
#include <gtest/gtest.h>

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

TEST(HelpTest, EverySubcommandListsTheOptionsItTakes) {
    const HelpCase cases[] = {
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
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.subcommand);
        const CommandRun run = RunCommand(std::string(TONKURA_BINARY) + " " + c.subcommand + " --help 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_TRUE(Listed(run.out, "-h,--help")) << run.out;
        for (const std::string& option : c.options) EXPECT_TRUE(Listed(run.out, option)) << option << " in\n" << run.out;
    }
}

}  // namespace
}  // namespace tonkura::test
