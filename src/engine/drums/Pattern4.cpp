#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {

// Thirty-two codes drawn at random among hat, kick, snare, snare and hat, kick and hat,
// and silence, once for the song, played on sixteenths (triplet eighths with triplet feel).
void PlayDrum4(PatternContext& context) {
    std::array<int, 32> codes{};
    for (int& code : codes) code = context.Draw(1, 6);
    PlayDrumTable(context, {codes, context.Triplet() ? 32 : 24});
}

}  // namespace tonkura
