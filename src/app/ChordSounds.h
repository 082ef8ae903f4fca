#pragma once

#include <cstdint>
#include <string_view>

#include "chords/CChordTones.h"

namespace tonkura {

// The packed tones of a chord name for the guide sounds. The major quality is a blank in
// chord names and nothing in the tone table, so trailing blanks go first.
[[nodiscard]] inline uint32_t ChordTonesOf(std::string_view name) {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return CChordTones(name).Packed();
}

}  // namespace tonkura
