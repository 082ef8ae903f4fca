#include <algorithm>
#include <vector>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {

// Built for each chord entry from its length: kick and hat on the beats, snare and hat on
// every other beat, the kick again on the third beat's off-beat; at a section's end the
// entry's last beat is a fill down the toms.
void PlayDrum15(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 48;
    const int perBeat = 96 / step;
    static constexpr int kToms[] = {7, 8, 9};
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int steps = std::max(marker.duration / step, 1);
        const int beats = steps / perBeat;
        std::vector<int> codes(static_cast<size_t>(steps), 1);
        for (int j = 0; j < steps; ++j) {
            const int beat = j / perBeat;
            const int sub = j % perBeat;
            int& code = codes[static_cast<size_t>(j)];
            if (EndsSection(marker) && beats >= 2 && beat == beats - 1) {
                code = kToms[sub * 3 / perBeat];
            } else if (sub == 0) {
                code = beat % 2 == 1 ? 4 : 5;
            } else if (beat % 4 == 2 && sub == perBeat - 1) {
                code = 5;
            }
        }
        PlayDrumSteps(context, start, marker.duration, codes, step);
        start += marker.duration;
    }
}

}  // namespace tonkura
