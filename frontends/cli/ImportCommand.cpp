#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "BackEndModules.h"
#include "chords/ChordTables.h"
#include "cli/CliCommon.h"
#include "common/Files.h"
#include "import/CImportSource.h"
#include "import/MusicXmlNames.h"
#include "song/SongFile.h"

namespace tonkura::cli {
namespace {

// Beats whose chords the summary shows.
constexpr int kShownChordBeats = 16;

void AddSongSummary(nlohmann::json& summary, const CSongData& song) {
    summary["key"] = std::string(kKeys[static_cast<size_t>(song.key())].name);
    summary["beatsPerMeasure"] = song.beatsPerMeasure();
    summary["measureCount"] = song.measureCount();
    nlohmann::json chords = nlohmann::json::array();
    for (int beat = 0; beat < std::min(kShownChordBeats, song.BeatCount()); ++beat) chords.push_back(song.Chord(beat).name);
    summary["chords"] = chords;
}

void PrintSummary(const nlohmann::json& summary) {
    const std::string text = summary.dump(2) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// A file named as a score is read as one; any other is told by its first bytes, so that a
// score without its extension is not taken for a broken MIDI file.
bool IsScore(const std::string& path) {
    if (IsMusicXmlName(path)) return true;
    Result<FileBytes> start = ReadFileUpTo(path, 64);
    return start && LooksLikeMusicXml(start.value().bytes);
}

int ImportScore(const std::string& scorePath, const std::string& songPath) {
    CStderrReportSink reports;
    Result<CSongData> song = ProgramMusicXmlFiles().importFile(scorePath, reports);
    if (!song) return 1;
    const std::vector<uint8_t> image = BuildSongImage(song.value());
    if (Status written = WriteFileAtomically(songPath, image); !written) return PrintFailure(songPath, written.report());
    nlohmann::json summary;
    summary["title"] = song.value().attributes().title;
    summary["tempo"] = song.value().attributes().tempo;
    AddSongSummary(summary, song.value());
    PrintSummary(summary);
    return 0;
}

}  // namespace

// tonkura import FILE.mid [--channel N] OUT.mwd: makes a song of one channel of a MIDI file
// and tells what was found; tonkura import FILE.musicxml|.mxl OUT.mwd makes one of a score's
// first part. Nothing is written when the import fails.
int ImportCommand(const Arguments& arguments) {
    CLI::App app{"Make a song of one channel of a MIDI file, or of a MusicXML score's first part", "tonkura import"};
    std::string midiPath;
    std::string songPath;
    std::optional<int> channel;
    app.add_option("FILE.mid", midiPath, "the MIDI or karaoke file, or a MusicXML score (.musicxml, .mxl, .xml)")
        ->required();
    app.add_option("OUT.mwd", songPath, "the song file to write")->required();
    app.add_option("--channel", channel, "the melody's channel, 1 to 16 (default: the proposed one; MIDI files only)")
        ->check(CLI::Range(1, 16));
    if (const std::optional<int> ended = ParseWords(app, arguments)) return *ended;

    if (IsScore(midiPath)) {
        if (channel) return Usage("tonkura import FILE.musicxml|.mxl OUT.mwd (a score has no channels: --channel is for MIDI files)");
        return ImportScore(midiPath, songPath);
    }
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
    AddSongSummary(summary, song.value());
    PrintSummary(summary);
    return 0;
}

}  // namespace tonkura::cli
