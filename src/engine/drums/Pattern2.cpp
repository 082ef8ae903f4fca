#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {5, 1, 4, 1, 5, 5, 4, 1, 5, 1, 4, 1, 5, 5, 4, 15};
constexpr std::array<int, 12> kTriplet = {5, 1, 1, 4, 1, 1, 5, 1, 5, 4, 1, 1};

}  // namespace

// An eight-beat rock groove with a second kick before the third beat, an open hat
// closing every other measure; a shuffled version with triplet feel.
void PlayDrum2(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 48}, {kTriplet, 32});
}

}  // namespace tonkura
