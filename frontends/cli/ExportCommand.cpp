/*
 * Turns a song file into a MusicXML lead sheet or braille music. The extension of the output path
 * picks the writer, then the song is read, parsed and written, and the first step that fails ends
 * the command with its report and exit code 1. An unknown extension gives the usage and exit code
 * 2 before any file is touched.
 */
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "BackEndModules.h"
#include "cli/CliCommon.h"
#include "common/Files.h"
#include "export/BrailleMusic.h"
#include "song/SongFile.h"

namespace tonkura::cli {
namespace {

struct ExportOptions {
    std::string song;
    std::string out;
};

// Compares without regard to ASCII case, but folds only text, so ending must be given in lower
// case: "Song.BRF" ends with ".brf", since 'B' - 'A' + 'a' is 'b'. The length check keeps the
// index from going below zero.
bool EndsWith(const std::string& text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    for (size_t i = 0; i < ending.size(); ++i) {
        const char c = text[text.size() - ending.size() + i];
        if (static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != ending[i]) return false;
    }
    return true;
}

// The song file's name without its folder and extension: the title of an untitled song.
std::string StemOf(const std::string& path) {
    std::string name = FileNameOfPath(path);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "a.b.mwd" gives "a.b". A name whose only dot comes first, such
    // as ".mwd", is kept whole, as the title would otherwise be empty.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int Export(const ExportOptions& options) {
    const bool braille = EndsWith(options.out, ".brf");
    if (!braille && !EndsWith(options.out, ".musicxml") && !EndsWith(options.out, ".xml")) {
        return Usage("tonkura export SONG.mwd OUT.musicxml|OUT.brf (the format is told by the extension: .musicxml or "
                     ".xml for a MusicXML lead sheet, .brf for braille music)");
    }
    CStderrReportSink reports;
    Result<FileBytes> file = ReadFileUpTo(options.song, kLargestSongFileSize);
    if (!file) return PrintFailure(options.song, file.report());
    Result<CSongData> song = ParseSongImage(file.value().bytes, file.value().fileSize);
    if (!song) return PrintFailure(options.song, song.report());
    const Status written = braille ? WriteBrailleMusic(song.value(), StemOf(options.song), options.out)
                                   : ProgramMusicXmlFiles().writeFile(song.value(), StemOf(options.song), options.out);
    if (!written) {
        return PrintFailure(options.out, written.report());
    }
    return 0;
}

}  // namespace

void AddExportCommand(CLI::App& command, int& exitCode) {
    // CLI11 fills these strings when it parses, after this function has returned; the callback's
    // copy of the pointer keeps them alive until then.
    auto options = std::make_shared<ExportOptions>();
    command.add_option("SONG.mwd", options->song, "the song file to read")->required();
    command.add_option("OUT.musicxml", options->out,
                       "the lead sheet to write: MusicXML (.musicxml or .xml) or braille music (.brf)")
        ->required();
    command.callback([options, &exitCode] { exitCode = Export(*options); });
}

}  // namespace tonkura::cli
