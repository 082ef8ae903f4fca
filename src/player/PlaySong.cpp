/*
 * Builds a song as fixed-size event records, with longer byte strings appended to one shared
 * buffer that records refer to by offset and length, and picks out its instrument choices.
 */
#include "player/PlaySong.h"

namespace tonkura {

void PlaySong::AddShort(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2) {
    events.push_back(PlayEvent{tick, status, data1, data2, 0, 0});
}

void PlaySong::AddLong(uint32_t tick, uint8_t status, uint8_t metaType, std::span<const uint8_t> bytes) {
    // Taken before the insert, so it marks where these bytes begin; unlike a pointer it survives
    // the buffer growing.
    const auto offset = static_cast<uint32_t>(data.size());
    data.insert(data.end(), bytes.begin(), bytes.end());
    events.push_back(PlayEvent{tick, status, metaType, 0, offset, static_cast<uint32_t>(bytes.size())});
}

void PlaySong::AddTempo(uint32_t tick, uint32_t microsecondsPerQuarter) {
    // High byte first, as ApplyTempo reads it: 500000 becomes 07 A1 20.
    const uint8_t bytes[3] = {static_cast<uint8_t>(microsecondsPerQuarter >> 16),
                              static_cast<uint8_t>(microsecondsPerQuarter >> 8),
                              static_cast<uint8_t>(microsecondsPerQuarter)};
    AddLong(tick, 0xFF, kPlayMetaTempo, bytes);
}

std::vector<std::array<uint8_t, 3>> InstrumentSelections(const PlaySong& song) {
    std::vector<std::array<uint8_t, 3>> selections;
    for (const PlayEvent& event : song.events) {
        const int kind = event.status & 0xF0;
        // Controllers 0 and 32 are the two halves of a bank select; song order is kept because a
        // program change uses the bank set before it.
        const bool bankSelect = kind == 0xB0 && (event.data1 == 0 || event.data1 == 32);
        if (kind == 0xC0 || bankSelect) selections.push_back({event.status, event.data1, event.data2});
    }
    return selections;
}

}  // namespace tonkura
