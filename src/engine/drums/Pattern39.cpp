#include <algorithm>
#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

// Sixteenth figures of one beat (triplet eighths: the first three codes).
constexpr std::array<int, 4> kFirstBeat = {5, 1, 1, 1};
constexpr std::array<int, 4> kBackBeat = {4, 6, 1, 6};
constexpr std::array<int, 4> kOtherBeat = {2, 1, 1, 15};
constexpr std::array<int, 4> kFill = {7, 8, 9, 9};

}  // namespace

// Figures a beat: kick and hat on an entry's first beat, snare on the back beats, kick
// and open hat on the others, toms on a section's last beat. An entry that starts off
// the beat grid gets a kick held to the next beat.
void PlayDrum39(PatternContext& context) {
    const bool triplet = context.Triplet();
    const int step = triplet ? 32 : 24;
    const int perBeat = triplet ? 3 : 4;
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int64_t end = start + marker.duration;
        int64_t beat = start;
        if (start % 96 != 0) {
            beat = std::min(end, start + 96 - start % 96);
            context.out.NoteAt(start, 36, 90, static_cast<int32_t>(std::max<int64_t>(beat - start - 1, 1)));
        }
        for (int index = 0; beat < end; beat += 96, ++index) {
            const int length = static_cast<int>(std::min<int64_t>(96, end - beat));
            const bool last = beat + 96 >= end;
            const std::array<int, 4>* figure = &kOtherBeat;
            if (EndsSection(marker) && last && index > 0) {
                figure = &kFill;
            } else if (index == 0) {
                figure = &kFirstBeat;
            } else if (index % 2 == 1) {
                figure = &kBackBeat;
            }
            const auto codes = std::span<const int>(*figure).first(static_cast<size_t>(perBeat));
            PlayDrumSteps(context, beat, length, codes, step);
        }
        start = end;
    }
}

}  // namespace tonkura
