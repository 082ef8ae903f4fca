#pragma once

#include <cstdint>
#include <vector>

#include "engine/EngineState.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// Helpers the expression passes share: where a part's notes are, on which grid, and how
// to put a track back in order after its notes moved.

inline constexpr int kDrumChannel = 9;
inline constexpr int kSixteenth = 24;
inline constexpr int kTripletSixteenth = 16;
// Notes this short are graces and strums; the grid and the dynamics leave their place alone.
inline constexpr int kGraceTicks = 8;
// The furthest an onset may sit from its grid point and still count as on it (strums,
// the note after a grace, humanised timing).
inline constexpr int kGridSlack = 4;

[[nodiscard]] inline bool IsLeadChannel(int channel) { return channel == 1 || channel == 15; }
[[nodiscard]] inline bool IsPartChannel(int channel) { return channel >= 0; }

// The grid of the song's feel: sixteenths, or triplet sixteenths under a triplet feel.
[[nodiscard]] int GridStepOf(const EngineState& state);
// On the sixteenth or the triplet grid, exactly.
[[nodiscard]] bool OnAnyGrid(int64_t tick);
// The distance to the nearest point of either grid.
[[nodiscard]] int64_t DistanceToGrid(int64_t tick);
[[nodiscard]] int64_t NearestGridPoint(int64_t tick, int step);

// The program of the track's last program change, or -1.
[[nodiscard]] int ProgramOfTrack(const CMidiTrack& track);

// Puts the events at new absolute times (one for each event, the end-of-track's ignored),
// in time order (events at one tick keep their order), with the end-of-track last.
void Retime(CMidiTrack& track, const std::vector<int64_t>& times);

// Shortens a note that would still sound when the same pitch starts again on its channel.
void TrimRepeatedPitches(CMidiTrack& track);

}  // namespace tonkura
