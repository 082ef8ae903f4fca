#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 32> kTable = {5,  1, 4, 1,  5,  1, 4,  15, 15, 1, 4, 1, 5, 15, 15, 1,
                                        15, 15, 4, 15, 15, 1, 4, 1,  5,  1, 4, 1, 5, 1,  4,  1};

}  // namespace

// Disco: kick and snare on the beats, the open hat opening across the bar lines of the
// second and third measures.
void PlayDrum8(PatternContext& context) {
    PlayDrumTable(context, {kTable, 48});
}

}  // namespace tonkura
