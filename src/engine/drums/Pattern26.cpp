#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kStraight = {5, 6, 1, 9, 6, 24, 1, 6, 5, 6, 24, 1, 7, 6, 8, 9};
constexpr std::array<int, 12> kTriplet = {5, 6, 9, 24, 6, 1, 5, 6, 24, 7, 8, 9};

}  // namespace

// A Latin groove with toms: kick with the hat, side stick on the clave, a tom answer at
// the end of the measure.
void PlayDrum26(PatternContext& context) {
    PlayDrumTables(context, {kStraight, 24}, {kTriplet, 32});
}

}  // namespace tonkura
