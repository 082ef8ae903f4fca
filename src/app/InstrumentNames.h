#pragma once

#include <string_view>

namespace tonkura {

// The spoken name of a General MIDI program 0..127; empty outside that range.
[[nodiscard]] std::string_view InstrumentName(int program);

}  // namespace tonkura
