#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/Status.h"
#include "midi/CMidiData.h"
#include "midi/CMidiFormat0.h"
#include "midi/MidiFileReader.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// Most tracks a song object holds, and most a file may announce.
inline constexpr int32_t kMaxSongTracks = 65;
inline constexpr int32_t kMaxFileTracks = 63;
// Tracks a format-0 song is split into: the metas, then one per channel.
inline constexpr int32_t kSplitTracks = 17;

// A song of several tracks: the shape the arrangement engine builds and writes. Each track
// gets half of the song's capacity.
class CMidiFormat1 : public CMidiData {
public:
    // An empty song with no tracks.
    explicit CMidiFormat1(int32_t capacity = kStandardCapacity);
    // Copies of these Notes tracks.
    CMidiFormat1(std::span<const CMidiTrack> tracks, int32_t division, int32_t capacity = kStandardCapacity);
    // Splits a Notes format-0 song into 17 tracks: metas in track 0, channel c in track c + 1,
    // system exclusive with channel 0.
    CMidiFormat1(const CMidiFormat0& source, int32_t capacity = kStandardCapacity);

    // Reads a Standard MIDI File (a format-0 file is split); the tracks end in the Notes
    // state with a master volume ensured. A file larger than the capacity is refused with
    // M1DT 0x03000019.
    [[nodiscard]] Status ReadFromFile(const std::string& path);
    // Reads format-1 bytes; anything else leaves the song in the Bytes state, no tracks.
    [[nodiscard]] Status ReadFromBytes(std::span<const uint8_t> bytes, bool warnMasterVolume);

    [[nodiscard]] int32_t division() const { return division_; }
    void SetDivision(int32_t division) { division_ = division; }
    [[nodiscard]] SongState state() const { return state_; }
    [[nodiscard]] int32_t trackCount() const { return static_cast<int32_t>(tracks_.size()); }
    [[nodiscard]] CMidiTrack& track(int32_t index) { return tracks_[static_cast<size_t>(index)]; }
    [[nodiscard]] const CMidiTrack& track(int32_t index) const { return tracks_[static_cast<size_t>(index)]; }
    [[nodiscard]] std::span<CMidiTrack> tracks() { return tracks_; }
    [[nodiscard]] std::span<const CMidiTrack> tracks() const { return tracks_; }

    void ToEvents();
    void ToNotes();
    bool CheckAllNotes();
    bool RemoveMetaInTracks(uint32_t type, bool all);
    void GmOnFirstInSong();
    // Merges every track into the target's one track in time order (events of one tick
    // interleaved one per track, in track order); the target takes this song's division.
    void MergeInto(CMidiFormat0& target) const;
    void EnsureMasterVolume(bool warn);
    // Events state: writes the file bytes into the buffer and frees the tracks (state Bytes).
    // Fails, the song unchanged, when a track cannot be written or the whole does not fit.
    [[nodiscard]] Status Serialize();
    // Writes the song as a file (atomically). From the Events or Notes state the song comes
    // back in that state, read again from the bytes written. A song that cannot be written
    // whole is not saved.
    [[nodiscard]] Status Save(const std::string& path);

private:
    [[nodiscard]] Status ReadFormat1(std::span<const uint8_t> bytes, const MidiFileHeader& header);
    [[nodiscard]] int32_t TrackCapacity() const { return capacity_ / 2; }

    int32_t division_ = 0;
    SongState state_ = SongState::Notes;
    std::vector<CMidiTrack> tracks_;
};

}  // namespace tonkura
