#include <algorithm>
#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {

// Silence with a few random hits: each chord entry places 0 to 8 hits of hat, kick,
// snare or their pairs on random eighths (triplet eighths with triplet feel).
void PlayDrum22(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 48;
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        std::array<int, 32> codes{};
        codes.fill(6);
        const int steps = std::clamp(marker.duration / step, 1, static_cast<int>(codes.size()));
        const int hits = context.Draw(0, 8);
        for (int i = 0; i < hits; ++i) codes[static_cast<size_t>(context.Draw(0, steps - 1))] = context.Draw(1, 5);
        PlayDrumSteps(context, start, marker.duration, codes, step);
        start += marker.duration;
    }
}

}  // namespace tonkura
