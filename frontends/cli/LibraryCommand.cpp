/*
 * Builds the song library from text sources, or fills a program folder's library from shipped song
 * files. Its words are parsed on a parser of its own through ParseWords, which may end the command
 * at once; after that the subcommand that was parsed decides which job runs.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "cli/CliCommon.h"
#include "common/Files.h"
#include "song/SongFile.h"
#include "song/SongLibrary.h"
#include "song/SongText.h"

namespace tonkura::cli {
namespace {

// Each "NAME.txt" of the source folder becomes "NAME.mwd" in the target folder.
int BuildLibrary(const std::string& sourceFolder, const std::string& targetFolder) {
    CStderrReportSink reports;
    int failures = 0;
    // A file that fails is reported and counted, and the loop goes on, so one run shows the faults
    // of every source. Songs written before or after a failure stay in the target folder.
    for (const std::string& name : ListFiles(sourceFolder, "*.txt")) {
        const std::string path = JoinPath(sourceFolder, name);
        // Reads at most 1 MiB (1 << 20 bytes) of a source.
        Result<FileBytes> text = ReadFileUpTo(path, 1 << 20);
        if (!text) {
            PrintFailure(path, text.report());
            ++failures;
            continue;
        }
        Result<CSongData> song =
            ParseSongText(std::string_view(reinterpret_cast<const char*>(text.value().bytes.data()), text.value().bytes.size()));
        if (!song) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), song.report().Line().c_str());
            ++failures;
            continue;
        }
        // Takes off the four characters of ".txt", which the pattern given to ListFiles calls for:
        // "waltz.txt" has 9, so the first 5 are kept and the target is "waltz.mwd".
        const std::string target = JoinPath(targetFolder, name.substr(0, name.size() - 4) + ".mwd");
        if (Status written = WriteFileAtomically(target, BuildSongImage(song.value())); !written) {
            PrintFailure(target, written.report());
            ++failures;
        }
    }
    // A single failed song is enough for exit code 1, however many were written.
    return failures == 0 ? 0 : 1;
}

}  // namespace

// tonkura library build SOURCE_DIR TARGET_DIR: writes the song library from its text sources.
// tonkura library install SHIPPED_DIR PROGRAM_DIR: fills the program folder's library.
int LibraryCommand(const Arguments& arguments) {
    CLI::App app{"The song library", "tonkura library"};
    // Exactly one subcommand must be given. That lets both share from and to, and lets the code
    // after the build test take install for granted.
    app.require_subcommand(1);
    std::string from;
    std::string to;
    CLI::App* build = app.add_subcommand("build", "write the library's song files from their text sources");
    build->add_option("SOURCE_DIR", from, "folder of the text sources")->required();
    build->add_option("TARGET_DIR", to, "folder for the song files")->required();
    CLI::App* install = app.add_subcommand("install", "fill a program folder's library when it is empty");
    install->add_option("SHIPPED_DIR", from, "folder of the shipped song files")->required();
    install->add_option("PROGRAM_DIR", to, "the program folder")->required();
    // Must come before from and to are used: they are filled here, and after --help or a usage
    // error they may be empty.
    if (const std::optional<int> ended = ParseWords(app, arguments)) return *ended;
    if (build->parsed()) return BuildLibrary(from, to);
    CStderrReportSink reports;
    Result<int> installed = InstallSongLibrary(from, to);
    if (!installed) return PrintFailure(to, installed.report());
    std::printf("%d\n", installed.value());
    return 0;
}

}  // namespace tonkura::cli
