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

}  // namespace tonkura
