#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {2, 6, 15, 6, 33, 6, 15, 6, 2, 6, 15, 6, 33, 6, 15, 1};
constexpr std::array<int, 12> kTriplet = {2, 6, 15, 33, 6, 15, 2, 6, 15, 33, 6, 15};

}  // namespace

// Four on the floor: the kick on every beat (with the snare on two and four) and the open
// hat on every off-beat.
void PlayDrum25(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
