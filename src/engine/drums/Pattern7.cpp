#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kTable = {5, 6, 3, 3, 4, 6, 3, 6, 5, 6, 3, 3, 4, 3, 3, 3};

}  // namespace

// A march: kick with the hat on the strong beats, snare strokes and rolls on the
// sixteenths between.
void PlayDrum7(PatternContext& context) {
    PlayDrumTable(context, {kTable, 24});
}

}  // namespace tonkura
