#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kTable = {27, 6, 6, 27, 6, 27, 6, 6, 27, 6, 6, 27, 27, 6, 27, 27};

}  // namespace

// Taiko: the floor tom alone, struck on the beats and pushed before them, the rest
// silence.
void PlayDrum37(PatternContext& context) {
    PlayDrumTable(context, {kTable, 48});
}

}  // namespace tonkura
