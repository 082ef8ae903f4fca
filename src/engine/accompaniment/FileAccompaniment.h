#pragma once

#include "engine/PatternContext.h"
#include "engine/patterns/PatternFile.h"

namespace tonkura {

// Plays an accompaniment read from a file: the first of its forms that fits the song, its
// strokes repeated through every chord from the chord's start.
void PlayAccompanimentFile(PatternContext& context, const PatternDefinition& pattern);
// Plays the file of another number (a pattern that falls back on it); reported when no
// file gives that number.
void PlayAccompanimentNumber(PatternContext& context, int number);

}  // namespace tonkura
