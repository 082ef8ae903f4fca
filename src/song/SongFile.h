#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/Status.h"
#include "song/CSongData.h"

namespace tonkura {

// Sizes of the song file layouts, by which a file's layout is told.
inline constexpr size_t kSongFileSize = 94540;         // the current layout, always written
inline constexpr size_t kOldestSongFileSize = 32780;   // one cell an eighth, 8-byte chords
inline constexpr size_t kEightByteChordFileSize = 81932;
inline constexpr size_t kNoLyricsSongFileSize = 90444;
inline constexpr size_t kNoBassSongFileSize = 92492;
inline constexpr size_t kPaddedSongFileSize = 99208;   // the current layout and 4,668 ignored bytes
inline constexpr size_t kLargestSongFileSize = kPaddedSongFileSize;

// Offsets of the current layout.
inline constexpr size_t kEighthsOffset = 0x4000;
inline constexpr size_t kAttributesOffset = 0x16000;
inline constexpr size_t kAttributesSize = 320;
inline constexpr size_t kTrailerOffset = 0x16140;
inline constexpr size_t kLyricsTextOffset = 0x1614C;
inline constexpr size_t kFirstBassOffset = 0x1694C;
inline constexpr size_t kSecondBassOffset = 0x16D4C;
inline constexpr size_t kBeatChordRecordSize = 16;
inline constexpr size_t kSongEighthRecordSize = 36;
static_assert(kBeatCapacity * kBeatChordRecordSize == kEighthsOffset);
static_assert(kEighthsOffset + kEighthCapacity * kSongEighthRecordSize == kAttributesOffset);
static_assert(kAttributesOffset + kAttributesSize == kTrailerOffset);
static_assert(kTrailerOffset + 12 == kLyricsTextOffset && kLyricsTextOffset + 2048 == kFirstBassOffset);
static_assert(kFirstBassOffset + kBeatCapacity == kSecondBassOffset);
static_assert(kSecondBassOffset + kBeatCapacity == kSongFileSize);

// The song as saving writes it: rests merged, trailing blanks trimmed.
[[nodiscard]] CSongData TidiedForSaving(const CSongData& song);
// The file image of the tidied song, the extra texts packed into the lyric fields of
// non-note cells. The song itself is left as it is.
[[nodiscard]] std::vector<uint8_t> BuildSongImage(const CSongData& song);

// Reads a song from the bytes of a file of fileSize bytes (only the first
// kLargestSongFileSize of them are looked at). Repairs what can be repaired, with a
// report; refuses a song that cannot be edited (beats other than 3 or 4, a measure count
// outside the room) and leaves the caller's song alone.
[[nodiscard]] Result<CSongData> ParseSongImage(std::span<const uint8_t> bytes, uint64_t fileSize);

// Opens a song file completely before anything is replaced. A missing file gives the
// empty song of the values passed in, as a new song would be; a file that cannot be read
// or is not a usable song fails with its report.
[[nodiscard]] Result<CSongData> OpenSongFile(const std::string& path, int measureCount, int beatsPerMeasure,
                                             int key);

}  // namespace tonkura
