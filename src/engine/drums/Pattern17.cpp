#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 32> kStraight = {5, 1, 1, 15, 5, 1, 1, 5, 5, 1, 1, 1, 5, 1, 1, 15,
                                           5, 1, 1, 15, 5, 1, 1, 5, 5, 1, 1, 1, 5, 1, 1, 15};
constexpr std::array<int, 24> kTriplet = {5, 1, 1, 24, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

}  // namespace

// Kick and hat with open hats, no snare, on eighths (an entry starting off the beat
// plays its first step there); with triplet feel a kick, a side stick and hats.
void PlayDrum17(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 48, true}, {kTriplet, 32});
}

}  // namespace tonkura
