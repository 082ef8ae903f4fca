/*
 * Runs shell commands for tests and finds installed MIDI files to test with. RunCommand collects
 * output and exit code, and HaveProgram builds on it together with ShellQuoted.
 */
#include "support/RunCommand.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace tonkura::test {

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    // The run returned here still has its default exit code of -1.
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = ::pclose(pipe);
    // A command ended by a signal gives -1, while one the shell cannot find exits normally with
    // the shell's own code, 127.
    run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and a new one opened: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

bool HaveProgram(const std::string& name) {
    return RunCommand("command -v " + ShellQuoted(name) + " >/dev/null 2>&1").exitCode == 0;
}

std::vector<std::string> RealMidiFiles() {
    namespace fs = std::filesystem;
    static constexpr const char* kFolders[] = {"/usr/share/doc/mma/examples",
                                               "/usr/share/games/openttd/baseset/openmsx"};
    std::vector<std::string> files;
    for (const char* folder : kFolders) {
        // With an error code, a folder that is not there is skipped instead of throwing.
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".mid" || extension == ".kar")) {
                files.push_back(entry.path().string());
            }
        }
    }
    // Directory order is unspecified; sorting gives the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tonkura::test
