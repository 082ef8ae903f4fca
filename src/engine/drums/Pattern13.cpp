#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kTable = {5, 1, 15, 1, 4, 1, 5, 1, 1, 5, 15, 1, 4, 1, 15, 5};

}  // namespace

// A sixteen-beat pop groove: kick, snare and an open hat on the off-beat sixteenth of
// every beat.
void PlayDrum13(PatternContext& context) {
    PlayDrumTable(context, {kTable, 24});
}

}  // namespace tonkura
