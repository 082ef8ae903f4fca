#pragma once

#include "engine/PatternContext.h"
#include "engine/patterns/PatternFile.h"

namespace tonkura {

// Plays a drum pattern read from a file: the first of its forms that fits the song.
void PlayDrumFile(PatternContext& context, const PatternDefinition& pattern);

}  // namespace tonkura
