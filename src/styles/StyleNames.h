#pragma once

#include <string_view>

namespace tonkura {

inline constexpr int kStyleCategoryCount = 9;
inline constexpr int kStyleSlotCount = 24;

// The spoken name of a category; empty outside 0..8.
[[nodiscard]] std::string_view CategoryName(int category);
// The spoken (short) name of a style; empty for a slot that holds no selectable style and
// for indexes outside the catalogue. Slot 0 is each category's random-style entry.
[[nodiscard]] std::string_view StyleName(int category, int slot);

// The instruments of the first style (category 0, slot 1), which every new song takes.
struct StyleInstruments {
    int melody;
    int accompaniment;
    int subAccompaniment;  // 256: the part is off
};
inline constexpr StyleInstruments kFirstStyleInstruments = {22, 24, 256};

}  // namespace tonkura
