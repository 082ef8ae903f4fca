#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 8> kTable = {1, 1, 1, 1, 33, 1, 1, 15};

}  // namespace

// Reggae one drop: hats on the eighths, kick and snare together on the third beat only,
// an open hat into the next measure.
void PlayDrum6(PatternContext& context) {
    PlayDrumTable(context, {kTable, 48});
}

}  // namespace tonkura
