#include <algorithm>
#include <array>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

struct ProgramStep {
    int8_t code;
    int8_t units;  // sixteenths (triplet eighths with triplet feel)
};

// Eight measures: a rock groove in three shapes over seven measures, then a fill down
// the toms into a cymbal.
constexpr std::array<ProgramStep, 70> kProgram = {{
    {5, 2}, {1, 2}, {4, 2}, {1, 2}, {5, 2}, {5, 2}, {4, 2}, {1, 2},
    {5, 2}, {1, 2}, {4, 2}, {5, 2}, {1, 2}, {5, 2}, {4, 2}, {15, 2},
    {5, 2}, {1, 2}, {4, 2}, {1, 2}, {5, 2}, {5, 2}, {4, 2}, {1, 2},
    {5, 2}, {1, 2}, {4, 2}, {1, 2}, {5, 2}, {1, 2}, {4, 2}, {4, 2},
    {5, 2}, {1, 2}, {4, 2}, {1, 2}, {5, 2}, {5, 2}, {4, 2}, {1, 2},
    {5, 2}, {1, 2}, {4, 2}, {5, 2}, {1, 2}, {5, 2}, {4, 2}, {15, 2},
    {5, 2}, {1, 2}, {4, 2}, {1, 2}, {5, 2}, {5, 2}, {4, 2}, {1, 2},
    {5, 2}, {4, 1}, {3, 1}, {3, 1}, {3, 1}, {7, 1}, {7, 1}, {8, 1}, {8, 1}, {9, 1}, {9, 1}, {3, 1}, {3, 1}, {14, 2},
}};

}  // namespace

// A seventy-step program of codes and lengths, played through each section from its
// start and wrapping.
void PlayDrum23(PatternContext& context) {
    const int unit = context.Triplet() ? 32 : 24;
    const DrumKit kit = KitOf(context.style());
    int64_t start = 0;
    size_t position = 0;
    int left = 0;  // units until the next program step
    int step = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int64_t end = start + marker.duration;
        for (int64_t tick = start; tick + unit <= end; tick += unit) {
            if (left == 0) {
                const ProgramStep& next = kProgram[position % kProgram.size()];
                ++position;
                left = next.units;
                const int length = static_cast<int>(std::min<int64_t>(int64_t{next.units} * unit, end - tick));
                WriteDrumCode(context, kit, next.code, tick, length, StepVelocityOffset(context, step++));
            }
            --left;
        }
        start = end;
        if (EndsSection(marker)) {
            position = 0;
            left = 0;
        }
    }
}

}  // namespace tonkura
