#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {5, 10, 1, 10, 4, 10, 1, 39, 5, 10, 5, 10, 4, 10, 36, 39};
constexpr std::array<int, 12> kTriplet = {5, 10, 10, 4, 10, 39, 5, 10, 5, 4, 10, 39};

}  // namespace

// Tambourine on the sixteenths over kick and snare, cowbell pairs closing the beats.
void PlayDrum34(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
