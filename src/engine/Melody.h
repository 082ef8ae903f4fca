#pragma once

#include "engine/EngineState.h"
#include "midi/CMidiTrack.h"

namespace tonkura {

// Renders a melodic list (melody 1, doubled melody 6, generated parts 4 and 5, solo 15)
// into a track with the style's ornaments: per-note figures, track-wide effects and, for
// the melody, octave doubling and the special effects. Each note sounds its length - 3 at
// velocity 64, the last one at 48. Another channel is reported and gives an empty track.
[[nodiscard]] CMidiTrack RenderPart(EngineState& state, const ScoreList& list, int channel);

}  // namespace tonkura
