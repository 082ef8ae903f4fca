#pragma once

#include "engine/PatternContext.h"

namespace tonkura {

// Plays a 16-step on/off grid of sixteenths (triplet eighths with triplet feel) that runs
// across the chords; every hit draws its tone from the chord: the scale step above the
// root, the root or the third, the fifth, or the extension (the fifth when there is none).
void PlayDrawnGrid16(PatternContext& context, const bool (&hits)[16], int velocity);

}  // namespace tonkura
