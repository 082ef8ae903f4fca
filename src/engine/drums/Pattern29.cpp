#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

// Four measures of sixteenths: kick and snare sparse, the claves on the son clave
// (three-two), the woodblock answering in the last measure.
constexpr std::array<int, 64> kCycle = {
    2, 6, 6, 19, 6, 6, 19, 6, 3, 6, 6, 6, 19, 6, 6, 6,   //
    2, 6, 6, 6, 19, 6, 6, 6, 3, 6, 19, 6, 6, 6, 6, 6,    //
    2, 6, 6, 19, 6, 6, 19, 6, 3, 6, 6, 6, 19, 6, 6, 6,   //
    2, 6, 6, 6, 19, 6, 6, 20, 3, 6, 19, 6, 20, 6, 20, 6,  //
};

}  // namespace

// A sixty-four-step cycle of silences with claves, kick and snare, running on through the
// song and starting again with each section.
void PlayDrum29(PatternContext& context) { PlayDrumCycle(context, kCycle, context.Triplet() ? 32 : 24); }

}  // namespace tonkura
