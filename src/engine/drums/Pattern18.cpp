#include <algorithm>
#include <vector>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {

// A half-time feel built for each chord entry: kick and hat at its start, the snare in
// its middle, hats on the beats and a kick pushing into the next entry; at a section's
// end the last beat rolls on the toms.
void PlayDrum18(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 48;
    const int perBeat = 96 / step;
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int steps = std::max(marker.duration / step, 1);
        std::vector<int> codes(static_cast<size_t>(steps), 6);
        for (int j = 0; j < steps; ++j) {
            int& code = codes[static_cast<size_t>(j)];
            if (j == 0) {
                code = 5;
            } else if (steps >= 4 && j == steps / 2) {
                code = 4;
            } else if (j % perBeat == 0) {
                code = 1;
            } else if (j == steps - 1) {
                code = 2;
            }
        }
        if (EndsSection(marker) && steps >= 2 * perBeat) {
            for (int j = steps - perBeat; j < steps; ++j) codes[static_cast<size_t>(j)] = j % 2 == 0 ? 8 : 9;
        }
        PlayDrumSteps(context, start, marker.duration, codes, step);
        start += marker.duration;
    }
}

}  // namespace tonkura
