#pragma once

#include <string>
#include <vector>

namespace tonkura::test {

// What a shell command printed on its standard output, and how it ended.
struct CommandRun {
    std::string out;
    int exitCode = -1;  // -1 when it could not run or did not exit normally
};

// Runs the command through the shell and waits for it.
CommandRun RunCommand(const std::string& command);

// The text as one shell word.
std::string ShellQuoted(const std::string& text);

// True when the program can be found on the path.
bool HaveProgram(const std::string& name);

// The .mid and .kar files of the examples other people's programs wrote (the mma and
// openttd-openmsx packages), sorted; none when those packages are not installed.
std::vector<std::string> RealMidiFiles();

}  // namespace tonkura::test
