#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kTable = {5, 1, 1, 2, 5, 1, 24, 2, 5, 24, 1, 2, 5, 1, 24, 2};

}  // namespace

// Samba: kick with the hat on every beat and a kick on each beat's last sixteenth, side
// stick accents syncopated between.
void PlayDrum9(PatternContext& context) {
    PlayDrumTable(context, {kTable, 24});
}

}  // namespace tonkura
