/*
 * Numbers the song module's errors and declares the calls that turn a number into a sentence, a
 * report, or a report sent at once.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "common/Report.h"

namespace tonkura {

// Codes of the song module ("SGDT").
enum SongErrorCode : uint32_t {
    // SongMessage has no case for this one: it gets the general sentence of the default branch.
    kSongGeneralError = 0,
    kSongLengthNotAllowedHere = 2,
    kSongLyricTooLong = 3,
    kSongFileBadBeats = 0x10,
    kSongFileBadMeasureCount = 0x11,
    kSongFileBadKey = 0x12,
    kSongFileBadStyle = 0x13,
    kSongFileBadCells = 0x14,
    kSongFileUnterminatedText = 0x15,
    kSongFileIncomplete = 0x16,
    kSongRoomFull = 0x17,
    kSongLastMeasure = 0x18,
    kSongBadRange = 0x19,
    kSongTextBadLine = 0x1A,
};

[[nodiscard]] std::string_view SongMessage(uint32_t code);
[[nodiscard]] Report SongReport(uint32_t code);
void ReportSongError(uint32_t code);

}  // namespace tonkura
