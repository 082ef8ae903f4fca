/*
 * Walks the song's markers and plays codes over them, adding up durations to find where each entry
 * starts. One player restarts its codes at each entry, the other keeps a running index.
 */
#include "engine/drums/DrumPatterns.h"

namespace tonkura {

void PlayDrumTables(PatternContext& context, const DrumTable& straight, const DrumTable& triplet) {
    const DrumTable& table = context.Triplet() ? triplet : straight;
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        PlayDrumSteps(context, start, marker.duration, table.codes, table.stepTicks, table.offBeatStart);
        start += marker.duration;
    }
}

void PlayDrumCycle(PatternContext& context, std::span<const int> codes, int stepTicks) {
    if (codes.empty() || stepTicks <= 0) return;
    const DrumKit kit = KitOf(context.style());
    int64_t start = 0;
    size_t index = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int steps = marker.duration / stepTicks;
        // An entry shorter than one step writes nothing, yet still moves the start on.
        for (int i = 0; i < steps; ++i) {
            const int length = i + 1 == steps ? marker.duration - i * stepTicks : stepTicks;
            // The running index also sets the loud and soft alternation, so it carries over entry
            // borders.
            WriteDrumCode(context, kit, codes[index % codes.size()], start + int64_t{i} * stepTicks, length,
                          StepVelocityOffset(context, static_cast<int>(index)));
            ++index;
        }
        start += marker.duration;
        if (EndsSection(marker)) index = 0;
    }
}

}  // namespace tonkura
