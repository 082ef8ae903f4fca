#pragma once

#include "engine/EngineState.h"

namespace tonkura {

// Fills state.partA with channel 4's generated line (chord events, notes, rests and
// pedal events) over the state's sections; rendering happens afterwards.
void GeneratePart(EngineState& state);

// Fills state.partB with channel 5's line: the fixed percussive rhythm when the style asks
// for it, otherwise a copy of the melody line.
void GenerateSecondPart(EngineState& state);

}  // namespace tonkura
