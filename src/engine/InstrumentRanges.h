#pragma once

#include <cstdint>

namespace tonkura {

// The notes an instrument plays well, as sounding MIDI note numbers.
struct NoteRange {
    uint8_t lowest;
    uint8_t highest;
    [[nodiscard]] constexpr bool Contains(int note) const { return note >= lowest && note <= highest; }
};

// The range of a General MIDI program (0..127), from what players of the instrument use;
// anything outside it is either unplayable or a sound no arranger would choose.
[[nodiscard]] NoteRange RangeOfProgram(int program);
// The note moved by octaves into the range (as far as the MIDI notes go).
[[nodiscard]] int FoldIntoRange(int note, NoteRange range);
// Programs whose notes are sounds rather than pitches (woodblock, taiko, effects).
[[nodiscard]] bool IsUnpitchedProgram(int program);

}  // namespace tonkura
