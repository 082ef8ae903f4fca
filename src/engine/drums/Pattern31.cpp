#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {5, 6, 9, 6, 8, 6, 9, 7, 5, 6, 9, 9, 4, 6, 7, 7};
constexpr std::array<int, 12> kTriplet = {5, 9, 9, 4, 8, 8, 5, 9, 8, 4, 7, 7};

}  // namespace

// A tom groove: kick on the beats, the three toms circling on the sixteenths (triplet
// eighths with triplet feel).
void PlayDrum31(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
