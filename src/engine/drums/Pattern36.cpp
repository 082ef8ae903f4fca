#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 12> kTriplet = {47, 6, 43, 46, 6, 43, 47, 6, 47, 46, 6, 43};
constexpr std::array<int, 16> kDense = {48, 1, 43, 1, 46, 1, 43, 44, 47, 1, 43, 1, 46, 1, 44, 43};
constexpr std::array<int, 8> kSparse = {47, 43, 46, 43, 47, 47, 46, 43};

}  // namespace

// Percussion with the hat: a shuffle of claves, conga and the low kick (triplet feel);
// above density 100 sixteenths with the bell tree, otherwise eighths.
void PlayDrum36(PatternContext& context) {
    if (context.Triplet()) {
        PlayDrumTable(context, {kTriplet, 32});
    } else if (context.density > 100) {
        PlayDrumTable(context, {kDense, 24});
    } else {
        PlayDrumTable(context, {kSparse, 48});
    }
}

}  // namespace tonkura
