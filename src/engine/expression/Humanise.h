/*
 * Varies note velocities, and onsets outside the leads, from the state's random source.
 */
#pragma once

#include <vector>

#include "engine/expression/ExpressionStage.h"

namespace tonkura {

void ApplyHumanise(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options);

}  // namespace tonkura
