#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tonkura {

// Pitch class of a root name ("C#", "Bb"), -1 when it is none. With preferFlats the flat
// names are tried first (it matters for nothing but the order of the search).
[[nodiscard]] int RootIndexOf(std::string_view rootText, bool preferFlats);

// The engine's four-character chord code of a chord name ("C " gives "CMPo", "----" gives
// "CMPS", "Skip" stays "Skip").
[[nodiscard]] std::string ChordCodeOf(std::string_view name);

// Replaces the first four bytes of a zero-terminated chord-name buffer with its code;
// the bytes after them are left alone. Buffers shorter than four bytes are not touched.
void ToChordCode(std::span<char> buffer);

// The quality index of a karaoke chord-type name ("Maj7(9)" gives 15); unknown types are major.
[[nodiscard]] int QualityOfKaraokeType(std::string_view typeName);

// Chord texts of the harmony analysis ("Cm7(b9)", "G7onB") brought into the vocabulary.
struct SplitChord {
    std::string root;
    std::string rest;
};
[[nodiscard]] SplitChord SplitChordText(std::string_view text);
[[nodiscard]] std::string NormalizeSuffix(std::string_view rest);

struct ChordIndexes {
    int rootIndex = -1;
    int quality = -1;
};
// Root index (flats preferred in keys with flats) and quality index of a suffix; the
// suffix " " also matches an empty one. -1 for what is not found.
[[nodiscard]] ChordIndexes QualityIndexOf(int key, std::string_view root, std::string_view suffix);

}  // namespace tonkura
