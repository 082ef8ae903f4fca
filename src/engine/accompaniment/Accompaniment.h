#pragma once

#include "engine/EngineState.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// Builds the accompaniment track of channel 3 (the style's accompaniment pattern) or
// channel 7 (its second accompaniment pattern): set-up, the pattern, the octave shift and
// the end. An unknown pattern is reported and leaves the track silent.
[[nodiscard]] CMidiTrack BuildAccompaniment(EngineState& state, int channel, const ScoreList& reference,
                                            int pattern);

}  // namespace tonkura
