#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/Random.h"
#include "styles/StyleParams.h"

namespace tonkura {

// One step of a figure: a length in steps and two voices, each -1 (no note) or a
// position code 0..11 that the figure patterns turn into a tone of the chord.
struct FigureTriple {
    int32_t length = 0;
    int32_t firstVoice = -1;
    int32_t secondVoice = -1;
    bool operator==(const FigureTriple&) const = default;
};

inline constexpr int kMaxFigureTriples = 32;

// Draws a new figure for the record's rhythm feel and time class from the generator
// (at most 32 triples; empty for a combination that has no figure).
[[nodiscard]] std::vector<FigureTriple> DrawFigure(const StyleParams& style, CRandom& random);

// The figure as pattern data: the low byte of each number in order, then the terminating
// 0 when it fits in the 96 bytes; the rest zero.
void StoreFigure(std::span<const FigureTriple> figure, std::array<uint8_t, kPatternDataBytes>& data);
// The figure the pattern data holds: triples up to a length of 0 or the end of the bytes.
[[nodiscard]] std::vector<FigureTriple> ReadFigure(const std::array<uint8_t, kPatternDataBytes>& data);

// The fixed figure that six styles use instead of a drawn one.
[[nodiscard]] std::span<const FigureTriple> FixedFigure();

}  // namespace tonkura
