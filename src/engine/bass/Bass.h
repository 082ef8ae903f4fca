#pragma once

#include "engine/EngineState.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// Builds the bass track (channel 2) from the style's bass pattern; an unknown pattern is
// reported and leaves the track silent. Under an upbeat with no accompaniment, notes of
// the first measure are silenced.
[[nodiscard]] CMidiTrack BuildBass(EngineState& state, int pattern);

}  // namespace tonkura
