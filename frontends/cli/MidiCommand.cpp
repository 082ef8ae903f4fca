/*
 * Inspects and copies MIDI files: dump prints every event, stat prints counts and the playing
 * time, both as JSON lines, and copy reads a file into a CMidiFormat1 and saves it again. Dump and
 * Stat share ReadTracks, which checks the header and collects the tracks. Each job first makes a
 * CMidiReportSink, so that whatever is reported during the work reaches stderr. A job can finish
 * its output and still return 1, when the sink got a report that was more than a remark.
 */
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "cli/CliCommon.h"
#include "common/Files.h"
#include "midi/CMidiFormat1.h"
#include "midi/MidiErrors.h"
#include "midi/MidiFileReader.h"

namespace tonkura::cli {
namespace {

// Prints every report; remembers whether any said the input was faulty, as against a
// remark about the music in it (several master volumes, a master volume put in).
class CMidiReportSink : public IReportSink {
public:
    CMidiReportSink() { SetReportSink(this); }
    ~CMidiReportSink() override { SetReportSink(nullptr); }
    // The registered sink is this very object, and a copy's destructor would unregister it while
    // it is still in use.
    CMidiReportSink(const CMidiReportSink&) = delete;
    CMidiReportSink& operator=(const CMidiReportSink&) = delete;
    void Deliver(const Report& report) override {
        std::fprintf(stderr, "%s\n", report.Line().c_str());
        // Tag and code are compared together, so a code counts as a remark only under the tag it
        // is listed with.
        const bool remark = (report.tag == "MDTK" && report.code == kMdtkSeveralMasterVolumes) ||
                            (report.tag == "M1DT" &&
                             (report.code == kM1dtSeveralMasterVolumes || report.code == kM1dtMasterVolumeAdded));
        if (!remark) faulty_ = true;
    }
    [[nodiscard]] bool Faulty() const { return faulty_; }

private:
    bool faulty_ = false;
};

// The inspection tools look at files of any size a machine can hold; copying works within
// the program's own buffer.
constexpr size_t kInspectLimit = 256u << 20;

struct FileTracks {
    MidiFileHeader header;
    std::vector<CMidiTrack> tracks;
};

// Returns false, with the reason reported, when there is nothing to work on; out is then
// unchanged. True does not mean the file was faultless, so callers must still ask the sink.
bool ReadTracks(const std::string& path, FileTracks& out) {
    Result<FileBytes> file = ReadFileUpTo(path, kInspectLimit);
    if (!file) {
        ReportError(file.report());
        return false;
    }
    // A file above the limit of 256 MiB is refused outright and not shown in part.
    if (file.value().Truncated()) {
        ReportFormat1(kM1dtDataTooLarge);
        return false;
    }
    const std::vector<uint8_t>& bytes = file.value().bytes;
    const std::optional<MidiFileHeader> header = ParseMidiHeader(bytes);
    if (!header) {
        ReportFormat1(kM1dtNotMidiFile);
        return false;
    }
    // Events are timed in ticks, and Stat divides by the division as ticks per quarter note, so
    // any other kind of division ends here. The report goes out under the format the header names.
    if (!IsTicksDivision(header->division)) {
        if (header->format == 0) {
            ReportFormat0(kM0dtBadDivision);
        } else {
            ReportFormat1(kM1dtBadDivision);
        }
        return false;
    }
    out.header = *header;
    // Room for every event the file can hold: each takes at least two bytes.
    const auto capacity = static_cast<int32_t>(std::min<size_t>(bytes.size() * 3 + 3, INT32_MAX));
    ReadTrackChunks(bytes, header->chunksAt, header->trackCount, capacity, out.tracks);
    // Fewer tracks than the header promises is reported but does not stop the work: the tracks
    // that were found are still shown, and the exit code becomes 1 through the sink.
    if (static_cast<int32_t>(out.tracks.size()) < header->trackCount) ReportFormat1(kM1dtMissingTracks);
    return true;
}

// One JSON object a line, in the order written.
void PrintJsonLine(const nlohmann::ordered_json& object) {
    // An indent of -1 keeps the object on one line, and replace puts a substitute for invalid
    // UTF-8, where the default would throw.
    const std::string line = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// Two upper-case digits a byte, with a space between bytes: 0x90 0x3C gives "90 3C", the high half
// of 0x3C being 3 and the low half 12, which is 'C'.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t byte : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// A meta event gets 0xFF and its subKind put before its raw bytes, and an end of track consists of
// those two alone. Other events are shown just as Raw() holds them.
std::vector<uint8_t> DumpBytes(const CMidiEvent& event) {
    std::vector<uint8_t> bytes;
    if (event.Is(EventKind::Meta)) {
        bytes = {0xFF, static_cast<uint8_t>(event.subKind)};
        if (!event.IsEndOfTrack()) bytes.insert(bytes.end(), event.Raw().begin(), event.Raw().end());
    } else {
        bytes.assign(event.Raw().begin(), event.Raw().end());
    }
    return bytes;
}

int Dump(const std::string& path) {
    CMidiReportSink sink;
    FileTracks file;
    if (!ReadTracks(path, file)) return 1;
    PrintJsonLine({{"format", file.header.format},
                   {"division", file.header.division},
                   {"tracks", file.tracks.size()}});
    for (size_t t = 0; t < file.tracks.size(); ++t) {
        // Each track counts from zero. Events hold only the distance from the one before, so the
        // sum gives the position: deltas 0, 480, 480 are shown as ticks 0, 480, 960.
        int64_t tick = 0;
        for (const CMidiEvent& event : file.tracks[t].Events()) {
            tick += event.delta;
            PrintJsonLine({{"track", t}, {"tick", tick}, {"bytes", Hex(DumpBytes(event))}});
        }
    }
    return sink.Faulty() ? 1 : 0;
}

int Stat(const std::string& path) {
    CMidiReportSink sink;
    FileTracks file;
    if (!ReadTracks(path, file)) return 1;
    int64_t events = 0;
    int64_t notes = 0;
    int64_t length = 0;
    std::map<int64_t, int32_t> tempos;  // tick -> microseconds per quarter; the later track wins a tie
    for (const CMidiTrack& track : file.tracks) {
        int64_t tick = 0;
        for (const CMidiEvent& event : track.Events()) {
            tick += event.delta;
            ++events;
            if (event.Is(EventKind::NoteOn)) ++notes;
            // Tempos of all tracks go into one map, as a change in any track counts for the whole
            // file. The map also puts them in tick order, which the sum below relies on.
            if (event.IsMeta(kMetaTempo)) tempos[tick] = event.value;
        }
        // The file is as long as its longest track, up to that track's last event.
        length = std::max(length, tick);
    }
    double seconds = 0;
    int64_t at = 0;
    // Half a second per quarter note, 120 a minute: the MIDI default until the first tempo event.
    int32_t tempo = 500000;
    for (const auto& [tick, value] : tempos) {
        // A tempo change at the end or beyond it has no music left to act on.
        if (tick >= length) break;
        // Adds the stretch since the last change at the tempo that held during it, and only then
        // takes the new one. With division 480, length 1920 and a change to 250000 at tick 960,
        // this adds 960 * 500000 / 1e6 / 480 = 1 second, and the last stretch adds 0.5.
        seconds += static_cast<double>(tick - at) * tempo / 1e6 / file.header.division;
        at = tick;
        tempo = value;
    }
    // The stretch from the last change to the end; with no tempo event it is the whole file.
    seconds += static_cast<double>(length - at) * tempo / 1e6 / file.header.division;
    PrintJsonLine({{"format", file.header.format},
                   {"division", file.header.division},
                   {"tracks", file.tracks.size()},
                   {"events", events},
                   {"notes", notes},
                   {"ticks", length},
                   {"seconds", std::round(seconds * 1000.0) / 1000.0}});
    return sink.Faulty() ? 1 : 0;
}

int Copy(const std::string& from, const std::string& to) {
    CMidiReportSink sink;
    CMidiFormat1 song;
    if (Status read = song.ReadFromFile(from); !read) return PrintFailure(from, read.report());
    // Reached only after a successful read, so a file that cannot be read leaves the target
    // untouched. Reports that came along the way do not hold back the save; they only turn the
    // exit code to 1.
    if (Status saved = song.Save(to); !saved) return PrintFailure(to, saved.report());
    return sink.Faulty() ? 1 : 0;
}

}  // namespace

void AddMidiCommand(CLI::App& command, int& exitCode) {
    command.require_subcommand(1);
    // One pair serves all three subcommands, since exactly one of them runs. The callbacks share
    // its ownership, because the options write into it when the program parses, after this
    // function has returned.
    auto paths = std::make_shared<std::pair<std::string, std::string>>();
    CLI::App* dump = command.add_subcommand("dump", "print the header and every event as JSON lines");
    dump->add_option("FILE", paths->first, "the MIDI file")->required();
    dump->callback([paths, &exitCode] { exitCode = Dump(paths->first); });
    CLI::App* stat = command.add_subcommand("stat", "print counts and the length in seconds as JSON");
    stat->add_option("FILE", paths->first, "the MIDI file")->required();
    stat->callback([paths, &exitCode] { exitCode = Stat(paths->first); });
    CLI::App* copy = command.add_subcommand("copy", "read a MIDI file and write it again");
    copy->add_option("IN", paths->first, "the MIDI file to read")->required();
    copy->add_option("OUT", paths->second, "the MIDI file to write")->required();
    copy->callback([paths, &exitCode] { exitCode = Copy(paths->first, paths->second); });
}

}  // namespace tonkura::cli
