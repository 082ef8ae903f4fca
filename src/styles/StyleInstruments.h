#pragma once

#include "styles/StyleNames.h"

namespace tonkura {

// The melody (channel 1), accompaniment (channel 3) and sub-accompaniment (channel 7)
// instruments a style gives a song; 256 where the style leaves the part off. Category 0
// slot 1's for a slot that holds no style.
[[nodiscard]] StyleInstruments StyleInstrumentsOf(int category, int slot);

// The first slot from 1 upward that holds a style in the category (1 when none does).
[[nodiscard]] int FirstStyleSlot(int category);

}  // namespace tonkura
