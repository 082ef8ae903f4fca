#include "engine/PatternNotes.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/bass/BassPatterns.h"
#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

// The bass and drum tables keep their lines as literals, so each text ends with its nul.
std::vector<PatternNote> NotesOf(std::span<const std::pair<int, std::string_view>> lines) {
    std::vector<PatternNote> notes;
    notes.reserve(lines.size());
    for (const auto& [number, text] : lines) notes.push_back({number, text.data()});
    return notes;
}

}  // namespace

std::span<const PatternNote> BassNotes() {
    static const std::vector<PatternNote> notes = NotesOf(BassPatternLines());
    return notes;
}

std::span<const PatternNote> DrumNotes() {
    static const std::vector<PatternNote> notes = NotesOf(DrumPatternLines());
    return notes;
}

const char* FindPatternNote(std::span<const PatternNote> notes, int32_t number) {
    for (const PatternNote& note : notes) {
        if (note.number == number) return note.text;
    }
    return nullptr;
}

}  // namespace tonkura
