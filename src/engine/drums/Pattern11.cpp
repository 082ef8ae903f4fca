#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 8> kStraight = {22, 6, 21, 21, 23, 6, 21, 21};
constexpr std::array<int, 12> kTriplet = {22, 6, 6, 21, 6, 21, 23, 6, 6, 21, 6, 21};

}  // namespace

// Swing on the ride: ding, ding-a-ding with the kick feathered on the beats (triplet
// feel); straight even eighths on the ride otherwise.
void PlayDrum11(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 48}, {kTriplet, 32});
}

}  // namespace tonkura
