#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/PatternContext.h"

namespace tonkura {

// What a step of a data-written pattern sounds: a tone of the chord span (moved by
// `shift` semitones) or, with Note, the fixed note `shift` (a drum, an ostinato).
enum class GridTone : int8_t { Root, Third, Fifth, Extension, Bass, Note };

struct GridHit {
    int16_t step;      // step within the cycle
    GridTone tone;
    int16_t shift;     // semitones added to the tone, or the note number for Note
    int16_t velocity;
    int16_t length;    // ticks
};

// A pattern variant as data: steps of stepTicks, a cycle of cycleSteps, and the hits.
// The step count restarts with every chord unless carryAcrossChords is set. A chord's
// remainder shorter than a step plays nothing; a note never sounds past its chord.
struct StepGridVariant {
    int16_t stepTicks;
    int16_t cycleSteps;
    std::span<const GridHit> hits;
    bool carryAcrossChords = false;
};

// A figure's hits with the strength and length of each from a pattern's knobs (lists as long
// as the figure); a list of another length leaves those values as written.
[[nodiscard]] std::vector<GridHit> TunedHits(std::span<const GridHit> hits, std::span<const int> velocities,
                                             std::span<const int> lengths);

// The tone of a span a hit names (0: the span has no such tone, so the step is silent).
[[nodiscard]] int GridHitNote(const ChordSpan& span, const GridHit& hit);

// Plays the variant over every chord span of the song.
void PlayStepGrid(PatternContext& context, const StepGridVariant& variant);

}  // namespace tonkura

namespace tonkura {

// The pitch of a grid tone code for a span: degree code % 7 (root, root + 2, third,
// fifth - 2, fifth, fifth + 2, extension; in the bass grid degree 0 is the bass note + 24),
// moved by 12 * (code / 7 - 1), then a semitone down when its weight is below 5.
// 0 when the span lacks the tone.
[[nodiscard]] int ResolveToneCode(const ChordSpan& span, int code, bool bassGrid);

}  // namespace tonkura
