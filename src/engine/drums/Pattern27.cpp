#include <algorithm>
#include <vector>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {

// A festival drum figure built for each chord entry: the low drums with the bell on the
// first beat, the floor tom alone and with the bell on the other beats, bongo and bell
// between; at a section's end the last beat is a floor-tom roll.
void PlayDrum27(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 48;
    const int perBeat = 96 / step;
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int steps = std::max(marker.duration / step, 1);
        const int beats = steps / perBeat;
        std::vector<int> codes(static_cast<size_t>(steps), 29);
        for (int j = 0; j < steps; ++j) {
            const int beat = j / perBeat;
            int& code = codes[static_cast<size_t>(j)];
            if (EndsSection(marker) && beats >= 2 && beat == beats - 1) {
                code = 27;
            } else if (j % perBeat == 0) {
                code = beat == 0 ? 30 : beat % 2 == 1 ? 27 : 28;
            }
        }
        PlayDrumSteps(context, start, marker.duration, codes, step);
        start += marker.duration;
    }
}

}  // namespace tonkura
