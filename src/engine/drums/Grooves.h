#pragma once

#include <span>
#include <string_view>

#include "engine/PatternContext.h"

namespace tonkura {

// A drum groove written as a drummer's chart: one line a drum, one character a step,
// 'X' an accent, 'x' a stroke, 'o' a ghost note, '.' a rest. A groove has a form for
// four beats and one for three (sixteenth steps), and the same two on triplet eighths for
// songs with triplet feel; an empty swung form falls back on the straight one. The
// groove runs measure by measure from the start of the song, so it keeps its place in
// the bar whatever the chords do.
struct GrooveLine {
    int note;
    std::string_view steps;
};

struct Groove {
    int number;
    std::string_view line;  // what it plays, for listings
    std::span<const GrooveLine> four;
    std::span<const GrooveLine> three;
    std::span<const GrooveLine> swungFour;
    std::span<const GrooveLine> swungThree;
};

// The grooves by number (numbers after the step-table patterns).
[[nodiscard]] std::span<const Groove> DrumGrooves();
[[nodiscard]] const Groove* FindGroove(int number);

// Plays the groove's form for the song's meter and feel over the whole song.
void PlayGroove(PatternContext& context, const Groove& groove);

template <int Number>
void PlayGrooveNumber(PatternContext& context) {
    if (const Groove* groove = FindGroove(Number)) PlayGroove(context, *groove);
}

}  // namespace tonkura
