#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {22, 6, 21, 21, 4, 6, 21, 6, 22, 6, 21, 23, 4, 6, 21, 21};
constexpr std::array<int, 12> kTriplet = {22, 6, 21, 4, 6, 21, 23, 6, 21, 4, 21, 21};

}  // namespace

// Jazz-rock on the ride: kick with the ride, snare on two and four, the ride on the
// sixteenths between.
void PlayDrum32(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
