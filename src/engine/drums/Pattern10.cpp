#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 16> kDense = {17, 6, 18, 18, 17, 6, 18, 6, 17, 6, 18, 18, 17, 18, 17, 18};
constexpr std::array<int, 8> kSparse = {17, 6, 18, 6, 17, 18, 18, 6};

}  // namespace

// Hand percussion on the agogo bells: sixteenths above density 100, eighths otherwise.
void PlayDrum10(PatternContext& context) {
    const bool dense = context.density > 100;
    const DrumTable table = dense ? DrumTable{kDense, 24} : DrumTable{kSparse, 48};
    PlayDrumTable(context, table);
}

}  // namespace tonkura
