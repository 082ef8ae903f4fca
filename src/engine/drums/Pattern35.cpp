#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {37, 6, 1, 6, 38, 6, 1, 37, 6, 37, 1, 6, 38, 6, 1, 1};
constexpr std::array<int, 12> kTriplet = {37, 6, 1, 38, 6, 1, 37, 6, 37, 38, 6, 1};

}  // namespace

// A broken electronic groove of kick-and-hat and snare-and-cowbell hits with rests.
void PlayDrum35(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
