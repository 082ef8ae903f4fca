#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {

// Thirty-two codes drawn at random among the first 31 sounds, once for the song, on
// eighths (triplet eighths with triplet feel).
void PlayDrum21(PatternContext& context) {
    std::array<int, 32> codes{};
    for (int& code : codes) code = context.Draw(1, 31);
    PlayDrumTable(context, {codes, context.Triplet() ? 32 : 48});
}

}  // namespace tonkura
