/*
 * Splits a chord name into root and suffix, then computes its tones as pitch classes on demand
 * from the suffix's table row.
 */
#include "chords/CChordTones.h"

#include "chords/ChordTables.h"
#include "chords/ChordText.h"

namespace tonkura {

CChordTones::CChordTones(std::string_view name) {
    if (name.empty()) return;
    // Only a second character # or b belongs to the root: "Cbm7" splits into "Cb" and "m7".
    const size_t rootLength = (name.size() >= 2 && (name[1] == '#' || name[1] == 'b')) ? 2 : 1;
    const std::string_view rootText = name.substr(0, rootLength);
    root_ = rootText == "Cb" ? 11 : RootIndexOf(rootText, false);
    const std::string_view suffix = name.substr(rootLength);
    // The match is exact and case-sensitive, so "M7" and "m7" find different rows; no match leaves
    // row_ at -1.
    for (size_t row = 0; row < CHORD_TONE_TABLE.size(); ++row) {
        if (CHORD_TONE_TABLE[row].suffix == suffix) {
            row_ = static_cast<int>(row);
            break;
        }
    }
}

int CChordTones::Tone(int which) const {
    if (root_ < 0 || row_ < 0) return -1;
    const int interval = CHORD_TONE_TABLE[static_cast<size_t>(row_)].intervals[static_cast<size_t>(which)];
    if (interval < 0) return -1;
    // Folds into one octave: root 11 with intervals 0, 3, 7, 10 gives 11, 2, 6, 9.
    return (root_ + interval) % 12;
}

uint32_t CChordTones::Packed() const {
    uint32_t packed = 0;
    for (int which = 0; which < 4; ++which) {
        const int tone = Tone(which);
        // Those four pack to 0x0B020609; a missing tone becomes 0xFF.
        packed = (packed << 8) | static_cast<uint32_t>(tone < 0 ? 255 : tone);
    }
    return packed;
}

}  // namespace tonkura
