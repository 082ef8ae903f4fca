#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 8> kStraight = {35, 1, 34, 1, 35, 35, 34, 1};
constexpr std::array<int, 12> kTriplet = {35, 6, 1, 34, 6, 1, 35, 6, 35, 34, 6, 1};

}  // namespace

// Kick and snare together on the beats, tambourine and cowbell with the snare on the
// others, hats between.
void PlayDrum33(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 48}, {kTriplet, 32});
}

}  // namespace tonkura
