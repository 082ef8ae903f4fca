#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 8> kStraight = {5, 1, 24, 1, 5, 5, 24, 1};
constexpr std::array<int, 12> kTriplet = {5, 6, 6, 24, 6, 6, 5, 6, 1, 24, 6, 1};

}  // namespace

// A ballad with side stick: kick on the beat, side stick on two and four, sparse hats;
// a triplet version for slow shuffles.
void PlayDrum12(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 48}, {kTriplet, 32});
}

}  // namespace tonkura
