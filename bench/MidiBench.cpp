// Reading and normalising a large Standard MIDI File, and writing a full arranged song.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Files.h"
#include "midi/CMidiFormat0.h"
#include "midi/CMidiFormat1.h"

namespace {

using namespace tonkura;

// A format-0 file of about `events` events, 3.5 bytes each: four-note chords on four
// channels with running status and two-byte deltas, and program and control changes.
std::vector<uint8_t> MakeFile(size_t events) {
    std::vector<uint8_t> body;
    body.reserve(events * 4);
    size_t made = 0;
    int step = 0;
    // Stops short of the goal: a pass adds at most ten events, so with sixteen kept in hand the
    // count never passes `events`. For 16 or fewer the loop is skipped and the track holds its end
    // event alone.
    while (made + 16 < events) {
        const auto channel = static_cast<uint8_t>(step % 4);
        // Every 64th step is also a multiple of four, so these changes fall on channel 0, with the
        // program going between 0 and 64.
        if (step % 64 == 0) {
            body.insert(body.end(), {0x00, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(step % 128),
                                     0x00, static_cast<uint8_t>(0xB0 | channel), 0x07, 0x64});
            made += 2;
        }
        const auto root = static_cast<uint8_t>(48 + step % 24);
        // The delta 0x81 0x00 is 128 ticks. The first note alone carries the status byte and the
        // other three run on under it, so a chord takes 5 + 3 × 3 = 14 bytes. The status is
        // written anew for each chord because the bytes before it ended under a different one.
        body.insert(body.end(), {0x81, 0x00, static_cast<uint8_t>(0x90 | channel), root, 0x64});
        for (int offset : {4, 7, 12}) body.insert(body.end(), {0x00, static_cast<uint8_t>(root + offset), 0x64});
        // 0x81 0x40 is 192 ticks: the chord is held that long, and the next starts 192 + 128 = 320
        // ticks after this one did.
        body.insert(body.end(), {0x81, 0x40, static_cast<uint8_t>(0x80 | channel), root, 0x40});
        for (int offset : {4, 7, 12}) body.insert(body.end(), {0x00, static_cast<uint8_t>(root + offset), 0x40});
        made += 8;
        ++step;
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const auto length = static_cast<uint32_t>(body.size());
    // The chunk length goes out high byte first, as the format wants: 300 bytes become 00 00 01
    // 2C. It must count the end-of-track event, so it is taken after that is added.
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(length >> shift));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

void ReadAndNormalise(benchmark::State& state) {
    const auto events = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> file = MakeFile(events);
    const std::string path = (std::filesystem::temp_directory_path() / "tonkura-midi-bench.mid").string();
    if (!WriteFileAtomically(path, file)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    const auto capacity = static_cast<int32_t>(file.size() + file.size() / 2);
    for (auto _ : state) {
        // A new song for each pass, so none reads into one already filled. Reading from disk is
        // inside the timing.
        CMidiFormat0 song(capacity);
        if (!song.ReadFromFile(path)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(song.track().count());
    }
    state.counters["bytes"] = static_cast<double>(file.size());
    state.counters["events"] = static_cast<double>(events);
    std::remove(path.c_str());
}
BENCHMARK(ReadAndNormalise)->Arg(2'000'000)->Arg(4'000'000)->Unit(benchmark::kMillisecond);

// The arrangement engine's largest song: 17 tracks full to 32,768 events each.
void SerializeSong(benchmark::State& state) {
    constexpr int32_t kTracks = 17;
    constexpr int32_t kEvents = 32768;
    std::vector<CMidiTrack> tracks;
    for (int32_t t = 0; t < kTracks; ++t) {
        CMidiTrack track(1 << 22);
        // A note counts twice, for its start and its end, so half of kEvents are appended.
        for (int32_t i = 0; i < kEvents / 2; ++i) {
            // Every fourth note moves the time on by 48 and the next three start with it:
            // four-note chords that last 12 and end before the next begins.
            CMidiEvent note(i % 4 == 0 ? 48 : 0);
            note.kind = EventKind::Note;
            // The 17th track wraps round to channel 0.
            note.channel = t % 16;
            note.data1 = 40 + i % 40;
            note.velocity = 100;
            note.duration = 12;
            track.Append(note);
        }
        CMidiEvent end(0);
        end.kind = EventKind::Meta;
        end.subKind = kMetaEndOfTrack;
        track.Append(end);
        track.SetForm(TrackForm::Notes);
        tracks.push_back(std::move(track));
    }
    CMidiFormat1 events(tracks, 96, 1 << 23);
    events.ToEvents();  // 32,768 NoteOn and NoteOff events and an end in each track
    size_t bytes = 0;
    for (auto _ : state) {
        // The copy is made outside the timing, so that each pass serialises a song that has not
        // been serialised before.
        state.PauseTiming();
        CMidiFormat1 song(events);
        state.ResumeTiming();
        if (!song.Serialize()) state.SkipWithError("serialize failed");
        bytes = song.Data().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SerializeSong)->Unit(benchmark::kMillisecond);

}  // namespace
