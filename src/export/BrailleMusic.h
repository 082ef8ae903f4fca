#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Status.h"
#include "export/LeadSheet.h"
#include "song/CSongData.h"

namespace tonkura {

// The lead sheet in braille music, as a braille-ready file (.brf): North American ASCII
// braille, upper-case letters, lines of at most kBrailleLineCells cells ending in CR LF,
// pages of kBraillePageLines lines separated by a form feed. Each music line is followed by
// the words sung in it, in uncontracted literary braille, kana written as romaji.
inline constexpr size_t kBrailleLineCells = 40;
inline constexpr size_t kBraillePageLines = 25;

// The ASCII braille character of a six-dot cell, given its dots as digits ("145" is the
// cell of dots 1, 4 and 5; "" the blank cell).
[[nodiscard]] char BrailleCell(std::string_view dots);

// The key signature followed by the time signature ("%%#C4" for two sharps in 3/4).
[[nodiscard]] std::string BrailleSignatures(const LeadSheet& sheet);

// The music and its words as parallels: each a music line, then the word lines of the
// syllables sung in it (none when it has none). A parallel is never split over two pages.
[[nodiscard]] std::vector<std::vector<std::string>> BrailleParallels(const LeadSheet& sheet);

// The romaji of a lyric: kana are transliterated (Hepburn, long vowels spelled out), ASCII
// letters, digits and common punctuation are kept, anything else is left out.
[[nodiscard]] std::string RomajiOf(std::string_view utf8);

// Text in uncontracted literary braille: letters, a capital sign before capitals, the
// number sign before numbers, hyphens, apostrophes and common punctuation.
[[nodiscard]] std::string LiteraryBraille(std::string_view ascii);

// The whole file: the title and the signatures centred, then the parallels, paged.
[[nodiscard]] std::string BrailleMusicOf(const LeadSheet& sheet);

// Writes the song's lead sheet in braille music to the path (replacing the file atomically).
// The title is the song's, or the one given when the song has none.
[[nodiscard]] Status WriteBrailleMusic(const CSongData& song, const std::string& fallbackTitle, const std::string& path);

}  // namespace tonkura
