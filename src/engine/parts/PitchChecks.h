#pragma once

#include "engine/parts/PartVoice.h"

namespace tonkura {

// The checks every proposed pitch of a generated part goes through. A pitch of 0 is a
// rest and passes through each of them unchanged.

// Moves the pitch away from the previous one until its weight reaches a drawn threshold
// (from the consonance); a rest when nothing fits within 800 attempts.
[[nodiscard]] int WeightSearch(PartVoice& voice, int pitch);

// Brings the pitch into the part's range: by octaves in a range wider than 19 semitones,
// by small random steps in a narrower one.
[[nodiscard]] int FoldIntoRange(PartVoice& voice, int pitch);

// The tension modes: a ninth, sixth or fifth-plus-two near the previous pitch (mode 2),
// or a blue-note step (mode 1).
[[nodiscard]] int TensionStep(PartVoice& voice, int pitch);

// Steps toward the previous pitch until the weight is at least `minimum` (12 steps at most).
[[nodiscard]] int StepTowardPrevious(PartVoice& voice, int pitch, int minimum);

}  // namespace tonkura
