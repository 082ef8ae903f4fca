#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 4> kStraight = {5, 1, 4, 1};
// Triplet feel: a shuffled backbeat in 4/4 and a waltz in 3/4, on triplet eighths.
constexpr std::array<int, 12> kShuffle = {5, 1, 1, 1, 1, 1, 4, 1, 1, 1, 1, 15};
constexpr std::array<int, 9> kShuffleWaltz = {5, 1, 1, 4, 1, 1, 4, 1, 1};

}  // namespace

// Kick and hat, hat, snare and hat, hat on eighths; at low density in 4/4 a lighter
// eighth-note groove with a side stick in the first half of the song and the snare after.
void PlayDrum1(PatternContext& context) {
    const auto markers = context.markers().Events();
    int64_t start = 0;
    for (size_t index = 0; index < markers.size(); ++index) {
        const int length = markers[index].duration;
        if (context.Triplet()) {
            if (context.TimeClass() == 1) {
                PlayDrumSteps(context, start, length, kShuffleWaltz, 32);
            } else {
                PlayDrumSteps(context, start, length, kShuffle, 32);
            }
        } else if (context.density >= 100 || context.TimeClass() == 1) {
            PlayDrumSteps(context, start, length, kStraight, 48);
        } else {
            const bool firstHalf = index <= markers.size() / 2;
            for (int j = 0; j * 48 < length; ++j) {
                const int64_t tick = start + int64_t{j} * 48;
                const int closing = j % 2 == 0 ? 64 : 48;
                if (j % 4 == 0 || j % 8 == 7) {
                    context.out.NoteAt(tick, 42, 80, 1);
                    context.out.NoteAt(tick, 36, closing, 1);
                } else if (j % 4 == 2) {
                    context.out.NoteAt(tick, firstHalf ? 37 : 38, 70, 1);
                    context.out.NoteAt(tick, 36, closing, 1);
                } else {
                    context.out.NoteAt(tick, 42, closing, 1);
                }
            }
        }
        start += length;
    }
}

}  // namespace tonkura
