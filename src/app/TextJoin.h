#pragma once

#include <string>
#include <string_view>

namespace tonkura {

// The pieces one after the other, in one allocation.
template <class... Pieces>
[[nodiscard]] std::string Join(const Pieces&... pieces) {
    std::string text;
    text.reserve((std::string_view(pieces).size() + ...));
    (text.append(std::string_view(pieces)), ...);
    return text;
}

// The text on one line. A line break (CR, LF or CR LF, or several) between words becomes a
// blank, as between the lines of a lyric; after a Japanese full stop or comma, and at either
// end, it just goes (Japanese sentences need no blank between them).
[[nodiscard]] inline std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    bool pendingBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            pendingBreak = true;
            continue;
        }
        if (pendingBreak && !line.empty() && !line.ends_with(' ') && !line.ends_with("。") && !line.ends_with("、") &&
            c != ' ') {
            line += ' ';
        }
        pendingBreak = false;
        line += c;
    }
    return line;
}

}  // namespace tonkura
