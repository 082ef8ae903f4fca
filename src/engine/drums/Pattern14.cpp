/*
 * Hands PlayDrumSteps a 768-tick step table for each chord entry. Straight feel first copies the
 * table, so a random fill never carries over to the next entry; triplet feel makes no draws.
 */
#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr std::array<int, 32> kStraight = {5, 1, 5, 1, 4, 1, 1, 1, 5, 1, 1, 15, 4, 1, 1, 1,
                                           5, 1, 5, 1, 4, 1, 1, 1, 5, 1, 1, 15, 4, 15, 1, 15};
constexpr std::array<int, 24> kTriplet = {5, 1, 1, 5, 1, 1, 5, 1, 1, 4, 1, 1, 5, 1, 1, 5, 1, 1, 5, 1, 15, 4, 1, 15};
constexpr int kFill = 26;

}  // namespace

// The default groove on sixteenths, with a fill put into a third of the entries.
void PlayDrum14(PatternContext& context) {
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        if (context.Triplet()) {
            PlayDrumSteps(context, start, marker.duration, kTriplet, 32);
        } else {
            std::array<int, 32> codes = kStraight;
            if (context.Draw(1, 3) == 1) {
                // p is 0 to 11, so the farthest write, p + 6, reaches index 17 of 32; a draw above
                // 26 could run past the array.
                const size_t p = static_cast<size_t>(context.Draw(1, 12) - 1);
                if (context.Draw(1, 3) == 1) {
                    for (size_t i = 0; i < 4; ++i) codes[p + i] = kFill;
                } else {
                    // Fills every other sixteenth: p = 3 sets 3 and 5, and half the time 7 and 9
                    // too.
                    codes[p] = kFill;
                    codes[p + 2] = kFill;
                    if (context.Draw(1, 2) == 1) {
                        codes[p + 4] = kFill;
                        codes[p + 6] = kFill;
                    }
                }
            }
            PlayDrumSteps(context, start, marker.duration, codes, 24);
        }
        start += marker.duration;
    }
}

}  // namespace tonkura
