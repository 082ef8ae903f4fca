#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "common/Status.h"
#include "player/PlaySong.h"

namespace tonkura {

// One sounding note of a Standard MIDI File, on absolute ticks.
struct FileNote {
    int channel = 0;  // 0..15 as the status byte gives it
    int pitch = 0;
    int velocity = 0;
    int64_t start = 0;
    int64_t end = 0;
};

// A Standard MIDI File read for measuring: its notes, the first program of each channel,
// and every event in time order so that chosen channels can be played alone.
struct ArrangedFile {
    int division = 96;
    std::vector<FileNote> notes;               // by start, then channel and pitch
    std::array<int, 16> program{};             // -1 where the channel never chooses one
    std::vector<uint32_t> tempoTicks;          // tempo changes: tick and microseconds a quarter
    std::vector<uint32_t> tempoMicroseconds;
    PlaySong events;                           // the whole file as the player sees it

    // The file with only the notes of the channels kept; every other event stays, so a
    // part rendered alone keeps its programs, controllers and tempo.
    [[nodiscard]] PlaySong OnlyChannels(const std::function<bool(int channel)>& keep) const;
    // Seconds from the start at a tick, from the tempo map.
    [[nodiscard]] double SecondsAt(int64_t tick) const;
};

// Reads format 0 or 1 with a ticks division. Damaged or truncated files report
// ANLZ 0x40000001 and fail.
[[nodiscard]] Result<ArrangedFile> ReadArrangedFile(std::span<const uint8_t> bytes);

}  // namespace tonkura
