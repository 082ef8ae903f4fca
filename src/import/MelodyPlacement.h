#pragma once

#include <cstdint>
#include <vector>

#include "common/Report.h"
#include "midi/CMidiTrack.h"
#include "song/CSongData.h"

namespace tonkura {

// Ticks of a quarter note in the melody list, and the longest item it holds (a 4/4 measure).
inline constexpr int32_t kMelodyDivision = 96;
inline constexpr int32_t kLongestMelodyItem = 384;
// Items one melody list holds, as the arrangement engine's lists do.
inline constexpr size_t kMelodyListCapacity = 16384;

// One line of the melody: a note (1..127) or a silence (0) lasting this many ticks.
struct MelodyItem {
    int32_t lengthInTicks = 0;
    int32_t note = 0;
    bool operator==(const MelodyItem&) const = default;
};

// The melody track (Notes form, one note at a time after quantising) as a list of notes and
// silences at 96 ticks a quarter, no item longer than a 4/4 measure. The list stops once it
// covers maxTicks (the song's room); a full list reports and keeps what it has.
[[nodiscard]] std::vector<MelodyItem> MelodyNoteList(const CMidiTrack& melody, int32_t division,
                                                     IReportSink& reports, int64_t maxTicks = INT64_MAX);

// Writes the items into the song's cells from its start. Returns false when the items ran
// past the song's last measure (what lies beyond is left out).
bool PlaceMelody(const std::vector<MelodyItem>& items, CSongData& song);

}  // namespace tonkura
