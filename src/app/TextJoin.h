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

// The text on one line: each line break (CR, LF or CR LF) goes, the lines joined as they
// stand (Japanese sentences need no blank between them).
[[nodiscard]] inline std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') line += c;
    }
    return line;
}

}  // namespace tonkura
