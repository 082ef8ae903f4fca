#pragma once

#include <cstdint>
#include <span>

namespace tonkura {

// One line on what a numbered pattern plays, for listings (tonkura arrange --list-patterns).
struct PatternNote {
    int32_t number;
    const char* text;
};

// Each kind keeps its lines beside its pattern table; a number without a line is listed
// by number alone.
[[nodiscard]] std::span<const PatternNote> AccompanimentNotes();  // accompaniment/AccompanimentNotes.cpp
[[nodiscard]] std::span<const PatternNote> BassNotes();           // from the bass table
[[nodiscard]] std::span<const PatternNote> DrumNotes();           // from the drum table

// The line for a number in a list; nullptr when there is none.
[[nodiscard]] const char* FindPatternNote(std::span<const PatternNote> notes, int32_t number);

}  // namespace tonkura
