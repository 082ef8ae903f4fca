#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {5, 6, 1, 6, 1, 6, 1, 2, 4, 6, 1, 6, 1, 2, 1, 6};
constexpr std::array<int, 12> kTriplet = {5, 6, 1, 6, 6, 1, 4, 6, 1, 6, 5, 1};

}  // namespace

// A half-time hip-hop groove: kick on one and the last sixteenths, snare on three;
// with triplet feel a swung half-time.
void PlayDrum20(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
