#include <algorithm>
#include <vector>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {

// Bells built for each chord entry: the bell tree at a section's start (the kick at other
// entries), the open triangle on the beats, the muted triangle between, the jingle bell
// closing the entry, the vibraslap closing a section.
void PlayDrum30(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 48;
    const int perBeat = 96 / step;
    bool sectionStart = true;
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int steps = std::max(marker.duration / step, 1);
        std::vector<int> codes(static_cast<size_t>(steps), 25);
        for (int j = 0; j < steps; ++j) {
            int& code = codes[static_cast<size_t>(j)];
            if (j == 0) {
                code = sectionStart ? 40 : 2;
            } else if (j == steps - 1) {
                code = EndsSection(marker) ? 31 : 42;
            } else if (j % perBeat == 0) {
                code = 41;
            }
        }
        PlayDrumSteps(context, start, marker.duration, codes, step);
        start += marker.duration;
        sectionStart = EndsSection(marker);
    }
}

}  // namespace tonkura
