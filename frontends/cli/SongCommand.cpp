/*
 * Creates empty song files and prints existing ones as JSON. Each subcommand has its own callback,
 * but both fill the same options object and set the same exit code. A dump goes from bounded file
 * reading through parsing to a JSON value, and it writes to standard output only after all of
 * these have succeeded.
 */
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "chords/ChordTables.h"
#include "cli/CliCommon.h"
#include "common/Files.h"
#include "song/CSongData.h"
#include "song/SongFile.h"

namespace tonkura::cli {
namespace {

using nlohmann::json;

int NewSong(int beats, int measures, const std::string& out) {
    CStderrReportSink reports;
    CSongData song;
    // Reset takes the measures before the beats, the reverse of this function's own order. A
    // refused size ends here, before any file is written.
    if (!song.Reset(measures, beats, 0, 1)) return 1;
    if (Status saved = song.Save(out); !saved) return PrintFailure(out, saved.report());
    return 0;
}

json SongJson(const CSongData& song) {
    const SongAttributes& a = song.attributes();
    // A braced list of pairs that start with a string becomes a JSON object; the plain list under
    // "texts" becomes an array, so the order of its six entries is their meaning.
    json attributes = {
        {"category", a.category},
        {"style", a.style},
        {"tempo", a.tempo},
        {"songInstrument", a.songInstrument},
        {"showLyricsText", a.showLyricsText},
        {"soloInstrument", a.soloInstrument},
        {"accompanimentInstrument", a.accompanimentInstrument},
        {"subAccompanimentInstrument", a.subAccompanimentInstrument},
        {"famousFlag", a.famousFlag},
        {"title", a.title},
        {"texts", {a.firstText, a.secondText, a.thirdText, a.fourthText, a.fifthText, a.sixthText}},
    };
    json chords = json::array();
    // Sparse, unlike chords, which has an entry for every beat: a second chord at beat 5 alone
    // gives {"5": name}. Beats count from 0 through the whole song.
    json secondChords = json::object();
    for (int beat = 0; beat < song.BeatCount(); ++beat) {
        const BeatChord& chord = song.Chord(beat);
        chords.push_back(chord.name);
        if (!chord.secondName.empty()) secondChords[std::to_string(beat)] = chord.secondName;
    }
    json eighths = json::array();
    for (int e = 0; e < song.EighthCount(); ++e) {
        const SongEighth& eighth = song.Eighth(e);
        eighths.push_back({{"cells", eighth.cell}, {"lyrics", eighth.lyric}});
    }
    return {
        {"attributes", std::move(attributes)},
        {"measureCount", song.measureCount()},
        {"beatsPerMeasure", song.beatsPerMeasure()},
        {"key", song.key()},
        {"keyName", kKeys[static_cast<size_t>(song.key())].name},
        {"lyricsText", song.lyricsText()},
        {"chords", std::move(chords)},
        {"secondChords", std::move(secondChords)},
        {"eighths", std::move(eighths)},
    };
}

int DumpSong(const std::string& path) {
    CStderrReportSink reports;
    Result<FileBytes> file = ReadFileUpTo(path, kLargestSongFileSize);
    if (!file) return PrintFailure(path, file.report());
    Result<CSongData> song = ParseSongImage(file.value().bytes, file.value().fileSize);
    if (!song) return PrintFailure(path, song.report());
    // Texts that are not valid UTF-8 come out with replacement characters, never an abort.
    const std::string text = SongJson(song.value()).dump(-1, ' ', false, json::error_handler_t::replace);
    // The dump is compact, so a song takes exactly one line and several outputs can be read line
    // by line.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// The path is the file to write for "new" and the file to read for "dump"; sharing it works
// because one run takes a single subcommand.
struct SongOptions {
    int beats = 4;
    int measures = 4;
    std::string path;
};

}  // namespace

void AddSongCommand(CLI::App& command, int& exitCode) {
    // Exactly one subcommand is needed; with none, parsing fails and no callback runs.
    command.require_subcommand(1);
    auto options = std::make_shared<SongOptions>();
    CLI::App* make = command.add_subcommand("new", "write a new empty song file");
    make->add_option("--beats", options->beats, "beats per measure")->check(CLI::IsMember({3, 4}));
    make->add_option("--measures", options->measures, "number of measures");
    make->add_option("OUT.mwd", options->path, "the song file to write")->required();
    make->callback([options, &exitCode] { exitCode = NewSong(options->beats, options->measures, options->path); });
    CLI::App* dump = command.add_subcommand("dump", "print a song file as JSON");
    dump->add_option("FILE.mwd", options->path, "the song file to read")->required();
    dump->callback([options, &exitCode] { exitCode = DumpSong(options->path); });
}

}  // namespace tonkura::cli
