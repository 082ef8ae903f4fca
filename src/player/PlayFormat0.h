#pragma once

#include <cstdint>
#include <string>

#include "common/Status.h"
#include "player/PlaySong.h"

namespace tonkura {

class CMidiFormat0;

// The play copy of a song: its track at 96 ticks per quarter note in time order, as the
// player wants it. With skipLeadingRests the whole empty measures before the first note
// are removed and their ticks given in skippedTicks. A track that will not come into
// the Events form reports MDPL 0x08000004 and fails.
[[nodiscard]] Result<PlaySong> MakePlayCopy(const CMidiFormat0& song, bool skipLeadingRests, uint32_t& skippedTicks,
                                            int32_t division = 96);

// Reads a Standard MIDI File as a play copy at its own division (for the tools).
[[nodiscard]] Result<PlaySong> ReadPlaySongFile(const std::string& path);

// The song's length: the time of its last event, in seconds, from its tempo map.
[[nodiscard]] double PlaySongSeconds(const PlaySong& song);

}  // namespace tonkura
