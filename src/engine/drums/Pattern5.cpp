#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kTable = {5, 6, 1, 24, 1, 6, 24, 2, 5, 6, 24, 1, 24, 6, 1, 2};

}  // namespace

// Bossa nova: kick on the beat and before it, side stick on the clave's strokes, the hat
// between.
void PlayDrum5(PatternContext& context) {
    PlayDrumTable(context, {kTable, 24});
}

}  // namespace tonkura
