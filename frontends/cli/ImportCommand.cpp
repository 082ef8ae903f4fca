#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "chords/ChordTables.h"
#include "cli/CliCommon.h"
#include "common/Files.h"
#include "import/CImportSource.h"
#include "song/SongFile.h"

namespace tonkura::cli {
namespace {

// Beats whose chords the summary shows.
constexpr int kShownChordBeats = 16;

}  // namespace

// tonkura import FILE.mid [--channel N] OUT.mwd: makes a song of one channel of a MIDI file
// and tells what was found. Nothing is written when the import fails.
int ImportCommand(const Arguments& arguments) {
    CLI::App app{"Make a song of one channel of a MIDI file", "tonkura import"};
    std::string midiPath;
    std::string songPath;
    std::optional<int> channel;
    app.add_option("FILE.mid", midiPath, "the MIDI or karaoke file")->required();
    app.add_option("OUT.mwd", songPath, "the song file to write")->required();
    app.add_option("--channel", channel, "the melody's channel, 1 to 16 (default: the proposed one)")
        ->check(CLI::Range(1, 16));
    if (const std::optional<int> ended = ParseWords(app, arguments)) return *ended;

    CStderrReportSink reports;
    Result<std::shared_ptr<const CImportSource>> source = CImportSource::Open(midiPath, reports);
    if (!source) return 1;
    const int chosen = channel ? *channel - 1 : source.value()->ProposedMelodyChannel();
    Result<CSongData> song = source.value()->MakeSong(chosen, reports);
    if (!song) return 1;
    const std::vector<uint8_t> image = BuildSongImage(song.value());
    if (Status written = WriteFileAtomically(songPath, image); !written) return PrintFailure(songPath, written.report());

    nlohmann::json summary;
    summary["channel"] = chosen + 1;
    summary["proposedChannel"] = source.value()->ProposedMelodyChannel() + 1;
    summary["key"] = std::string(kKeys[static_cast<size_t>(song.value().key())].name);
    summary["beatsPerMeasure"] = song.value().beatsPerMeasure();
    summary["measureCount"] = song.value().measureCount();
    nlohmann::json chords = nlohmann::json::array();
    for (int beat = 0; beat < std::min(kShownChordBeats, song.value().BeatCount()); ++beat) {
        chords.push_back(song.value().Chord(beat).name);
    }
    summary["chords"] = chords;
    const std::string text = summary.dump(2) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace tonkura::cli
