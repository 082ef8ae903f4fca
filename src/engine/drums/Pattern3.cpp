#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {5, 1, 1, 5, 4, 1, 1, 5, 1, 5, 5, 1, 4, 1, 15, 1};
constexpr std::array<int, 12> kTriplet = {5, 6, 1, 4, 6, 1, 5, 6, 5, 4, 6, 15};

}  // namespace

// A sixteen-beat funk groove with syncopated kicks; with triplet feel a half-time
// shuffle with ghost silences.
void PlayDrum3(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
