/*
 * Times the import of a large MIDI file and the listing of a large song folder. The MIDI bytes are
 * built in memory before the clock starts, then each round parses them and makes a song. The
 * folder is a real one on disk, filled at first use and kept for all later runs until the process
 * exits.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/CImportSource.h"
#include "song/SongLibrary.h"

namespace tonkura {
namespace {

class CQuietSink : public IReportSink {
public:
    void Deliver(const Report&) override {}
};

// Writes a MIDI variable-length number in one or two bytes, so delta must stay below 16384. A
// delta of 200 becomes 0x81 0x48; the 0 and 24 used here take one byte each.
void PutDelta(std::vector<uint8_t>& out, uint32_t delta) {
    if (delta >= 128) out.push_back(static_cast<uint8_t>(0x80 | (delta >> 7)));
    out.push_back(static_cast<uint8_t>(delta & 0x7F));
}

// A format-0 file of about 200 KB: eight channels play a sixteenth note each at every
// sixteenth (a melody, a bass, chords), 50,000 note events over some 195 measures.
std::vector<uint8_t> LargeMultiChannelFile() {
    std::vector<uint8_t> track;
    constexpr int kChannels = 8;
    // Each step has a note-on and a note-off per channel, 16 events, which gives 3125 steps. At
    // four bytes an event that makes 200,000 bytes.
    constexpr int kSteps = 50000 / (2 * kChannels);
    for (int step = 0; step < kSteps; ++step) {
        for (int c = 0; c < kChannels; ++c) {
            PutDelta(track, 0);
            const int note = (c == 1 ? 36 : 55 + 3 * c) + (step * 7 + c) % 12;
            track.insert(track.end(), {static_cast<uint8_t>(0x90 | c), static_cast<uint8_t>(note), 90});
        }
        for (int c = 0; c < kChannels; ++c) {
            // Only the first note-off waits, 24 ticks or a sixteenth at 96 to the quarter; the
            // others follow at 0, so all eight notes end together and the next step starts on that
            // same tick.
            PutDelta(track, c == 0 ? 24 : 0);
            // Must stay the same sum as for the note-on, or the note-off would name another note
            // and leave the first one sounding.
            const int note = (c == 1 ? 36 : 55 + 3 * c) + (step * 7 + c) % 12;
            track.insert(track.end(), {static_cast<uint8_t>(0x80 | c), static_cast<uint8_t>(note), 64});
        }
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    const auto length = static_cast<uint32_t>(track.size());
    // MIDI lengths are stored high byte first. The track is 200,004 bytes with its end mark,
    // written as 00 03 0D 44.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(length >> shift));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

void BM_ImportLargeFile(benchmark::State& state) {
    const std::vector<uint8_t> file = LargeMultiChannelFile();
    CQuietSink reports;
    CScopedReportSink quiet(reports);
    for (auto _ : state) {
        Result<std::shared_ptr<const CImportSource>> source = CImportSource::FromBytes(file, reports);
        Result<CSongData> song = source.value()->MakeSong(std::nullopt, reports);
        // 3125 sixteenths fill a little over 195 measures of four beats, so a count below 190
        // means that part of the file was lost.
        if (!song || song.value().measureCount() < 190) state.SkipWithError("the import failed");
        benchmark::DoNotOptimize(song);
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_ImportLargeFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A folder of 10,000 song files, as the chooser lists it.
class CSongFolder {
public:
    CSongFolder() {
        // A writable array, because mkdtemp puts the name it chose in place of the X characters.
        char pattern[] = "/tmp/tonkura-bench-XXXXXX";
        path_ = ::mkdtemp(pattern);
        for (int i = 0; i < 10000; ++i) {
            char name[32];
            // 7919 shares no factor with 10000, so every number comes up exactly once but out of
            // order: 0, 7919, 5838, 3757. The files are thus not created in name order.
            std::snprintf(name, sizeof name, "/song%05d.mwd", (i * 7919) % 10000);
            std::ofstream(path_ + name).put('x');
        }
    }
    ~CSongFolder() { std::filesystem::remove_all(path_); }
    [[nodiscard]] const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void BM_ListSongFolder(benchmark::State& state) {
    // Static, so the ten thousand files are made once and serve all the repetitions.
    static const CSongFolder folder;
    for (auto _ : state) benchmark::DoNotOptimize(ListSongFiles(folder.Path()));
}
BENCHMARK(BM_ListSongFolder)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tonkura
