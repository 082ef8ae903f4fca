#pragma once

#include "engine/EngineState.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// Builds the drum track (channel 9, no program change) from the style's drum pattern
// over the section markers; an unknown pattern is reported and leaves it silent.
[[nodiscard]] CMidiTrack BuildDrums(EngineState& state, int pattern);

}  // namespace tonkura
