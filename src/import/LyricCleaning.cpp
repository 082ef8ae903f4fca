/*
 * Cleans lyric text and shortens it without splitting characters. The two Shift-JIS functions step
 * by whole characters through CharWidth, while CleanLyricsText works on single bytes and only
 * touches line breaks.
 */
#include "import/LyricCleaning.h"

#include <array>

#include "common/TextEncoding.h"

namespace tonkura {
namespace {

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// A lead byte at the very end counts as one byte, so callers never step past the text.
size_t CharWidth(std::string_view text, size_t at) {
    return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

}  // namespace

std::string CleanLyricSyllable(std::string_view cp932) {
    static const std::array<std::string, 3> kMarkers = {Utf8ToCp932("<イントロ"), Utf8ToCp932("間奏"),
                                                        Utf8ToCp932("エンド")};
    std::string out;
    for (size_t i = 0; i < cp932.size();) {
        bool marker = false;
        for (const std::string& name : kMarkers) {
            // Markers are tried before single characters, or the "<" would be dropped first and
            // the intro marker no longer match.
            if (cp932.substr(i).starts_with(name)) {
                i += name.size();
                marker = true;
                break;
            }
        }
        if (marker) continue;
        const size_t width = CharWidth(cp932, i);
        // Only single-byte characters are tested, since a second byte can equal "[", "]" or "^":
        // the long vowel mark is 0x81 0x5B.
        if (width == 1 && std::string_view("/<>[]^").find(cp932[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        out.append(cp932.substr(i, width));
        i += width;
    }
    return out;
}

std::string CutCp932(std::string_view cp932, size_t maxBytes) {
    size_t end = 0;
    while (end < cp932.size()) {
        const size_t width = CharWidth(cp932, end);
        if (end + width > maxBytes) break;
        end += width;
    }
    return std::string(cp932.substr(0, end));
}

std::string CleanLyricsText(std::string_view text) {
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Three line ends become two, and further breaks are swallowed.
        if (text.substr(i).starts_with("\r\n\r\n\r\n")) {
            out += "\r\n\r\n";
            i += 6;
            while (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

}  // namespace tonkura
