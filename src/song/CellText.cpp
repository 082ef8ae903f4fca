#include <array>
#include <cstdio>

#include "song/CSongData.h"

namespace tonkura {
namespace {

// Pitch names by pitch class; black keys are named as flats of the note above.
constexpr std::array<std::string_view, 12> kPitchNames = {"ﾄﾞ", "ﾚb", "ﾚ", "ﾐb", "ﾐ", "ﾌｧ",
                                                          "ｿb", "ｿ",  "ﾗb", "ﾗ", "ｼb", "ｼ"};

std::string SpokenPitchName(std::string_view name) {
    if (name.ends_with("b")) return std::string(name.substr(0, name.size() - 1)) + " フラット";
    if (name.ends_with("#")) return std::string(name.substr(0, name.size() - 1)) + " シャープ";
    return std::string(name);
}

}  // namespace

std::optional<std::string> CSongData::CellText(int eighth, int cell, bool longForm) const {
    if (!InRoom(eighth) || cell < 0 || cell >= kCellsPerEighth) return std::nullopt;
    const int32_t value = eighths_[static_cast<size_t>(eighth)].cell[static_cast<size_t>(cell)];
    switch (value) {
        case CELL_REST: return std::string("休符");
        case CELL_HOLD: return std::string(longForm ? "音か休符を伸ばす" : "～");
        case CELL_NOT_TRIPLET: return std::string(longForm ? "3連音符を使用しない" : " ");
        case kDamagedCellValue:
            // Damaged files hold this where nothing was written: it reads as the neutral value.
            return std::string(cell == 2 ? " " : "～");
        default: break;
    }
    if (!IsNote(value)) return std::nullopt;
    const std::string_view name = kPitchNames[static_cast<size_t>(value % 12)];
    // Appended, not "<" + name: GCC 12 at -O2 warns falsely (-Wrestrict) on that operator+.
    const std::string shown = longForm ? SpokenPitchName(name) : std::string("<").append(name).append(">");
    return "ｵｸﾀｰﾌﾞ" + std::to_string(value / 12) + " " + shown;
}

std::string CSongData::LyricText(int eighth, int cell) const {
    if (!InRoom(eighth) || cell < 0 || cell >= kCellsPerEighth) return {};
    return eighths_[static_cast<size_t>(eighth)].lyric[static_cast<size_t>(cell)];
}

}  // namespace tonkura
