#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "midi/CMidiTrack.h"

namespace tonkura {

// The fields of an "MThd" header, found at the start of the bytes or after a 128-byte
// prefix (as Macintosh files carry). Offsets are into the bytes given.
struct MidiFileHeader {
    int32_t format = 0;
    int32_t trackCount = 0;
    int32_t division = 0;  // as stored; the high bit means SMPTE frames
    size_t headerAt = 0;   // 0, or 128 with a prefix
    size_t chunksAt = 0;   // where the first chunk starts
};

// The header, or nothing when the bytes hold no "MThd" (or too few bytes for one).
[[nodiscard]] std::optional<MidiFileHeader> ParseMidiHeader(std::span<const uint8_t> bytes);

// True for a division this system can count in: ticks per quarter note, 1..32767.
[[nodiscard]] inline bool IsTicksDivision(int32_t division) { return division > 0 && division <= 0x7FFF; }

// True for the chunk tags read as tracks: "MTrk" and the karaoke chunks "XFIH", "XFKM".
[[nodiscard]] bool IsTrackChunkTag(std::span<const uint8_t> tag);

struct ChunkRead {
    size_t consumed = 0;  // bytes to step over: 8 + the length, 0 when the chunk is unusable
    bool complete = false;
};

// Reads the chunk at this position into the track (Events form). A tag that is not a
// track tag reports MDTK 0x0D000007; a chunk longer than the bytes reports MDTK 0x0D000001
// and what is there is read. Running status starts afresh in every chunk. Every event is
// read by its declared length; an event that cannot be used is dropped, its time kept.
ChunkRead ReadTrackChunk(std::span<const uint8_t> bytes, size_t position, CMidiTrack& track);

// Reads up to maxTracks track chunks from the position on, stepping over chunks of other
// tags. Returns the position after the last chunk read.
size_t ReadTrackChunks(std::span<const uint8_t> bytes, size_t position, int32_t maxTracks, int32_t trackCapacity,
                       std::vector<CMidiTrack>& tracks);

}  // namespace tonkura
