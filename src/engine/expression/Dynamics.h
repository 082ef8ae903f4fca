/*
 * Declares the pass that weights velocities by measure and phrase position.
 */
#pragma once

#include <vector>

#include "engine/expression/ExpressionStage.h"

namespace tonkura {

// Scales velocities in place, so a second run compounds; options go unread.
void ApplyDynamics(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options);

}  // namespace tonkura
