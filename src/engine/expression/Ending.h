#pragma once

#include <vector>

#include "engine/expression/ExpressionStage.h"

namespace tonkura {

// The whole song ends as a band ends: one more measure after the last, where the pitched
// parts hold the last chord and the drums close with a kick and a crash. Nothing before it
// moves. Off with the ending option and whenever one measure is played.
void ApplyEnding(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options);

}  // namespace tonkura
