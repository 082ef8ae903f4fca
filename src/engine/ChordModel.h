#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/ScoreList.h"

namespace tonkura {

struct EngineState;

// Weight digits per pitch class (C = 0): 9 fits fully, 0 is excluded.
using Weights = std::array<uint8_t, 12>;

// One chord of the song, voiced. Tones are MIDI notes; 0 means the chord has no such tone
// (and a chord without a root has none at all).
struct ChordSpan {
    int32_t length = 0;  // ticks
    ChordCode code{};
    int32_t root = 0;       // 60..71
    int32_t bass = 0;       // root - 24 plus the slash interval
    int32_t third = 0;      // 60..83
    int32_t fifth = 0;
    int32_t extension = 0;  // 60..83
    std::array<char, 2> bassDigits{};
    Weights weights{};      // the combined weights of the chord in the key
};

// The key's scale weights (major or minor), rotated to the key's pitch class.
[[nodiscard]] Weights ScaleWeights(int keyMode, int keyPitchClass);
// The chord-tone digits of a code: root, third and fifth 9, sixth 5, ninth 4, major
// seventh 4, minor seventh 5; all 0 for a code without a known root.
[[nodiscard]] Weights ChordToneDigits(const ChordCode& code);
// The weights generators use to accept or reject pitches for this chord in the key.
[[nodiscard]] Weights CombinedWeights(const ChordCode& code, int keyMode, int keyPitchClass);

// Voices a chord: draws the octaves of third and extension from the arrangement's
// generator and reports unknown code characters.
[[nodiscard]] ChordSpan MakeChordSpan(EngineState& state, int32_t length, const ChordCode& code,
                                      const std::array<char, 2>& bassDigits);
// Rebuilds the state's span list from its section table, in section order.
void BuildChordSpans(EngineState& state);

// Pitch queries on a span (pitch classes compared modulo 12).
[[nodiscard]] bool IsTriadTone(const ChordSpan& span, int pitch);
[[nodiscard]] bool IsChordTone(const ChordSpan& span, int pitch);
[[nodiscard]] bool IsExtension(const ChordSpan& span, int pitch);
[[nodiscard]] bool IsDominantSeventh(const ChordSpan& span);
[[nodiscard]] int WeightAt(const ChordSpan& span, int pitch);
// Moves by step (+1 or -1) to the next triad (or chord) tone; 0 when it leaves 0..127 or
// the span has no root.
[[nodiscard]] int NearestTriadTone(const ChordSpan& span, int pitch, int step);
[[nodiscard]] int NearestChordTone(const ChordSpan& span, int pitch, int step);
// The nearer triad tone above or below; a tie takes the lower when preference < 1.
[[nodiscard]] int SnapToTriad(const ChordSpan& span, int pitch, int preference);
// Moves by step until the weight reaches minimum, at most 12 moves.
[[nodiscard]] int StepToWeight(const ChordSpan& span, int pitch, int step, int minimum);
// The same within lowest..highest, trying the other direction when one leaves the range;
// the starting pitch when both do.
[[nodiscard]] int StepToWeightInRange(const ChordSpan& span, int pitch, int step, int minimum, int lowest,
                                      int highest);

}  // namespace tonkura
