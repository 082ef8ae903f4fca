#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tonkura {

// One event of a song to play, at its absolute tick. Channel messages keep their bytes in
// status/data1/data2; system exclusive (status F0 or F7) and meta events (status FF, type in
// data1) keep their bytes in the song's data pool: system exclusive as it goes on the wire,
// meta events as their data bytes only.
struct PlayEvent {
    uint32_t tick = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t dataOffset = 0;
    uint32_t dataLength = 0;

    [[nodiscard]] bool IsNoteOn() const { return (status & 0xF0) == 0x90 && data2 > 0; }
    [[nodiscard]] bool IsMeta(uint8_t type) const { return status == 0xFF && data1 == type; }
};

inline constexpr uint8_t kPlayMetaTempo = 0x51;
inline constexpr uint8_t kPlayMetaEndOfTrack = 0x2F;

// A song as the player sees it: time-ordered events with their ticks, and the division.
struct PlaySong {
    uint32_t division = 96;
    std::vector<PlayEvent> events;
    std::vector<uint8_t> data;

    [[nodiscard]] std::span<const uint8_t> Bytes(const PlayEvent& event) const {
        return std::span<const uint8_t>(data).subspan(event.dataOffset, event.dataLength);
    }
    // Helpers for building songs in code.
    void AddShort(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2 = 0);
    void AddLong(uint32_t tick, uint8_t status, uint8_t metaType, std::span<const uint8_t> bytes);
    void AddTempo(uint32_t tick, uint32_t microsecondsPerQuarter);
};

// The song's bank selects and program changes, in order: what it asks the output to have
// ready before it plays.
[[nodiscard]] std::vector<std::array<uint8_t, 3>> InstrumentSelections(const PlaySong& song);

}  // namespace tonkura
