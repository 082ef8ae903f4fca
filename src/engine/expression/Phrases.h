#pragma once

#include <vector>

#include "engine/expression/ExpressionStage.h"

namespace tonkura {

// Phrases on the drums: a fill in the last measure of every four-measure phrase (a longer
// one at the end of eight), a crash on the downbeat after it, and in a song of sixteen
// measures or more a variation of the time-keeping in its second half.
void ApplyPhrases(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options);

}  // namespace tonkura
