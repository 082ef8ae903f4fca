#pragma once

#include <optional>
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

// A chord name of the song split into its root and quality. Empty (no value) for names
// that are not chords: "Skip", "----", damaged or unknown ones.
struct ChordParts {
    int rootIndex = -1;      // pitch class 0..11
    std::string rootText;    // as written: "Bb", "C#"
    int quality = -1;        // index into kChordQualities
};
[[nodiscard]] std::optional<ChordParts> ParseChordName(std::string_view name);

// The chord as a lead sheet prints it: the root as written, the suffix without its
// padding ("C " gives "C", "C7<b5>" gives "C7(b5)"), and for a slash chord "/" and the
// bass note (bassInterval semitones above the root, 1..11; 0 is no slash), spelled with
// flats when the root has one or preferFlats is set. Empty for names that are not chords.
[[nodiscard]] std::string ChordSymbolText(std::string_view name, int bassInterval, bool preferFlats);
// The printed form of a quality's suffix ("" for major, "(b5)" for "<b5>").
[[nodiscard]] std::string PrintedSuffix(int quality);

}  // namespace tonkura
