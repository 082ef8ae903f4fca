#include "engine/PatternNotes.h"

namespace tonkura {

// Bass and drum tables have no lines of their own yet; their numbers are listed bare.
std::span<const PatternNote> BassNotes() { return {}; }
std::span<const PatternNote> DrumNotes() { return {}; }

const char* FindPatternNote(std::span<const PatternNote> notes, int32_t number) {
    for (const PatternNote& note : notes) {
        if (note.number == number) return note.text;
    }
    return nullptr;
}

}  // namespace tonkura
