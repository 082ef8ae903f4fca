#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {5, 6, 1, 6, 4, 6, 1, 1, 5, 6, 5, 6, 4, 6, 1, 15};
constexpr std::array<int, 12> kTriplet = {5, 6, 1, 24, 6, 1, 5, 1, 5, 24, 6, 15};

}  // namespace

// A sixteen-beat ballad with rests between the hats; with triplet feel a six-eight
// ballad with side stick.
void PlayDrum24(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
