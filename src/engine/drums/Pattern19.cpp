#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 8> kStraight = {5, 1, 4, 5, 1, 5, 4, 1};
constexpr std::array<int, 12> kTriplet = {5, 6, 1, 4, 6, 1, 5, 6, 1, 4, 6, 15};

}  // namespace

// A blues shuffle on the triplet grid (triplet feel); otherwise a straight eight-beat
// with a double kick.
void PlayDrum19(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 48}, {kTriplet, 32});
}

}  // namespace tonkura
