#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/Random.h"

namespace tonkura {

// A random instrument group: codes 136..144.
struct InstrumentGroup {
    int32_t code;
    std::string_view name;
    std::span<const int32_t> programs;
};
[[nodiscard]] std::span<const InstrumentGroup> InstrumentGroups();

// A group code draws one of its programs; any other code is returned as it is.
[[nodiscard]] int32_t ResolveInstrument(int32_t code, CRandom& random);
// The General MIDI program of a resolved code: variation tones map to their programs;
// -1 for the codes that have none (129, 134, 135 and anything unresolved).
[[nodiscard]] int32_t ProgramOfCode(int32_t code);

}  // namespace tonkura
