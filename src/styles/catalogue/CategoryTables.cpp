/*
 * Maps a category number to its table of rows; a number outside 0..8 gives an empty span, so a
 * caller can loop over the result without checking the range first.
 */
#include "styles/catalogue/CategoryTables.h"

#include "styles/CStyleCatalogue.h"

namespace tonkura {

std::span<const StyleRow> CategoryRows(int category) {
    switch (category) {
        case 0: return PopsOverseasStyles();
        case 1: return PopsJapanStyles();
        case 2: return JazzStyles();
        case 3: return ClassicalStyles();
        case 4: return EthnicEastStyles();
        case 5: return EthnicWestStyles();
        case 6: return GameMusicStyles();
        case 7: return HealingStyles();
        case 8: return TechnoStyles();
        default: return {};
    }
}

}  // namespace tonkura
