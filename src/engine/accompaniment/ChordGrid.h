#pragma once

#include <cstdint>
#include <span>

#include "engine/PatternContext.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// One stroke of a written figure: where in the cycle it falls (ticks, 96 a quarter), the
// chord tone it plays, an octave or other shift in semitones, its velocity and length.
// Tones: 'R' root, '3' third, '5' fifth, 'E' extension, 'T' top (the extension, or the
// root an octave up), 'B' the chord's bass note, '6' the sixth (fifth + 2) and '9' the
// ninth (root + 2), these two moved to the nearest fitting pitch when they do not fit
// the chord in the key (weight below 5).
struct ChordHit {
    int16_t at;
    char tone;
    int8_t shift;
    uint8_t velocity;
    int16_t length;
};

// A figure variant as data: a cycle of cycleTicks that repeats from each chord's start;
// strokes past the chord's end are left out and notes are cut at it.
struct ChordGrid {
    int16_t cycleTicks;
    std::span<const ChordHit> hits;
};

// The note a stroke plays over a chord; 0 when the chord lacks the tone.
[[nodiscard]] int ChordHitNote(const ChordSpan& span, const ChordHit& hit);

// Plays a grid over one chord, from `start` for `length` ticks.
void PlayChordGrid(CFigure& figure, const ChordSpan& span, int64_t start, int length, const ChordGrid& grid);
// Plays a grid over every chord of the song.
void PlayChordGrid(PatternContext& context, const ChordGrid& grid);

}  // namespace tonkura
