#pragma once

#include <vector>

#include "engine/expression/ExpressionStage.h"

namespace tonkura {

// Pitched accompaniment follows the harmony: a held or repeated pitch that is not a tone
// of the new chord moves to the nearest one at the change; a pedal bass follows the chord
// roots unless the style asks for a pedal; an ostinato bass is moved to the key; part B's
// fixed note becomes the chord's root on a pitched instrument; the counter-line's long or
// strong-beat notes are chord tones or suspensions that resolve.
void ApplyFollowChords(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options);

}  // namespace tonkura
