#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/Status.h"
#include "midi/CMidiData.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// Which form a song object's tracks are in; Bytes once it has been serialized.
enum class SongState : int32_t { Bytes = 0, Events = 1, Notes = 2 };

inline constexpr int32_t kNewSongDivision = 960;

// A song of exactly one track: the shape that is played and into which every imported
// file is brought. Whatever the file's format, a song read from it is one merged track
// in the Notes form, its events in time order with their ticks at `division()` per
// quarter note; tempo changes are meta events of type 81 in that track.
//
// Copies are deep (a player can keep its own copy while the original is edited).
class CMidiFormat0 : public CMidiData {
public:
    // An empty song: one empty Notes track, division 960.
    explicit CMidiFormat0(int32_t capacity = kStandardCapacity);

    // Reads a Standard MIDI File of format 0 or 1 (a format-1 file is merged into the one
    // track). On failure the reason has been reported, the song is empty and the status
    // carries the report. A file larger than the capacity is refused (GENE 0x100000A).
    [[nodiscard]] Status ReadFromFile(const std::string& path);
    // The same from bytes in memory.
    [[nodiscard]] Status ReadFromBytes(std::span<const uint8_t> bytes);

    [[nodiscard]] int32_t division() const { return division_; }
    void SetDivision(int32_t division) { division_ = division; }
    [[nodiscard]] SongState state() const { return state_; }
    // Time-signature code (numerator * 256 + denominator) overriding the track's; 0: none.
    [[nodiscard]] int32_t timeSignature() const { return timeSignature_; }
    void SetTimeSignature(int32_t code) { timeSignature_ = code; }
    [[nodiscard]] CMidiTrack& track() { return track_; }
    [[nodiscard]] const CMidiTrack& track() const { return track_; }

    // Between the Notes and Events states; a call in the other state reports M0DT 0x04000005.
    void ToNotes();
    void ToEvents();
    // Events state: orders each tick's events (controls and system exclusive first, note
    // offs before note ons), writes the file bytes into the buffer and frees the track;
    // state Bytes. Fails (the song unchanged) in another state or when it does not fit.
    [[nodiscard]] Status Serialize();
    // Rescales the track to a new division; true when some note came out zero-length.
    bool ChangeDivision(int32_t newDivision, bool dropZero = false);
    // Ticks per measure from the time signature (384 without one).
    [[nodiscard]] int32_t MeasureTicks() const;
    // Removes the whole measures of silence before the first note; returns the ticks removed.
    int64_t SkipLeadingRests();

protected:
    // Reads the bytes already in the buffer.
    [[nodiscard]] Status ReadLoadedBytes();
    void MakeEmpty();

    int32_t division_ = kNewSongDivision;
    SongState state_ = SongState::Notes;
    int32_t timeSignature_ = 0;
    CMidiTrack track_;
};

}  // namespace tonkura
