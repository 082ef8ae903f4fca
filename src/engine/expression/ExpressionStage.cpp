#include "engine/expression/ExpressionStage.h"

#include "engine/EngineState.h"
#include "engine/expression/Dynamics.h"
#include "engine/expression/Ending.h"
#include "engine/expression/FollowChords.h"
#include "engine/expression/Humanise.h"
#include "engine/expression/MelodyLeads.h"
#include "engine/expression/OnTheGrid.h"
#include "engine/expression/Phrases.h"
#include "engine/expression/Registers.h"

namespace tonkura {
namespace {

using Pass = void (*)(EngineState&, std::vector<ChannelTrack>&, const ExpressionOptions&);

// The passes in the order they run. A pass that changes pitches (chords, registers) runs
// before the ones that change times and velocities.
constexpr Pass kPasses[] = {
    ApplyFollowChords,
    ApplyRegisters,
    ApplyOnTheGrid,
    ApplyPhrases,
    ApplyEnding,
    ApplyDynamics,
    ApplyMelodyLeads,
    ApplyHumanise,
};

}  // namespace

void ApplyExpression(EngineState& state, std::vector<ChannelTrack>& tracks, const ExpressionOptions& options) {
    if (!options.expression) return;
    for (const Pass pass : kPasses) {
        if (pass != nullptr) pass(state, tracks, options);
    }
}

}  // namespace tonkura
