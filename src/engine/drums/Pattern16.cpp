#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 8> kDense = {5, 6, 1, 6, 4, 6, 1, 1};
constexpr std::array<int, 8> kSparse = {5, 6, 6, 6, 4, 6, 6, 6};

}  // namespace

// A slow eight-beat with rests: hats between kick and snare above density 100, kick and
// snare alone otherwise.
void PlayDrum16(PatternContext& context) {
    const bool dense = context.density > 100;
    PlayDrumTable(context, {dense ? std::span<const int>(kDense) : std::span<const int>(kSparse), 48});
}

}  // namespace tonkura
