#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kTable = {45, 6, 6, 6, 3, 6, 6, 6, 45, 6, 6, 45, 3, 6, 45, 6};

}  // namespace

// A sparse figure: kick, hat and claves together, the snare on the third beat, long
// silences between.
void PlayDrum38(PatternContext& context) {
    PlayDrumTable(context, {kTable, 48});
}

}  // namespace tonkura
