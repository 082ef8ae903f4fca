#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tonkura {

// A lyric syllable as a karaoke file stores it (Shift-JIS bytes) without its section
// markers ("<イントロ", "間奏", "エンド") and the layout characters / < > [ ] ^.
[[nodiscard]] std::string CleanLyricSyllable(std::string_view cp932);

// The Shift-JIS text cut to at most maxBytes, never inside a double-byte character.
[[nodiscard]] std::string CutCp932(std::string_view cp932, size_t maxBytes);

// The lyrics text without leading line breaks and with at most one empty line between
// paragraphs (lines end in CR LF).
[[nodiscard]] std::string CleanLyricsText(std::string_view text);

}  // namespace tonkura
