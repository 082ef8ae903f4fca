/*
 * Assembles MIDI file images as byte vectors, with numbers stored high byte first. Chunk works out
 * the length from the body, and the other helpers build on it and on Concat. A test that needs a
 * false length therefore has to write that chunk by hand.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tonkura::test {

using Bytes = std::vector<uint8_t>;

// Standard MIDI File images for tests, built chunk by chunk.
inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format),
            static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks), static_cast<uint8_t>(division >> 8),
            static_cast<uint8_t>(division)};
}

inline Bytes Chunk(const std::string& tag, const Bytes& body) {
    // The tag must be four characters long, since the length is expected right behind it.
    Bytes chunk(tag.begin(), tag.end());
    const auto length = static_cast<uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(length >> shift));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

inline Bytes Track(const Bytes& events) { return Chunk("MTrk", events); }

// A format-0 file of one track whose events end with an end-of-track.
inline Bytes Format0File(const Bytes& events, uint16_t division = 96) {
    // The end-of-track is added with a delta of 0, so callers leave it out of their events.
    return Concat({Header(0, 1, division), Track(Concat({events, {0x00, 0xFF, 0x2F, 0x00}}))});
}

}  // namespace tonkura::test
