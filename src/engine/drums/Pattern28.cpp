#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr int kVelocity[] = {64};
constexpr int kHatVelocity[] = {49};
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"hat_velocity", 1, 127, kHatVelocity},
};

}  // namespace

std::span<const KnobDeclaration> Drum28Knobs() { return kKnobs; }

// The style's own drum grid (block 2): sixteenth columns (triplet eighths with triplet
// feel) from each chord entry's start, every marked row's drum at once, the closed and open
// hats softer; tie flags and the sound set do not apply.
void PlayDrum28(PatternContext& context) {
    const GridBlock& grid = context.style().rhythmGrid[kGridDrums];
    const bool triplet = context.Triplet();
    const int step = triplet ? 32 : 24;
    const int width = triplet ? 12 : 16;
    const int velocity = context.knobs["velocity"];
    const int hatVelocity = context.knobs["hat_velocity"];
    int64_t start = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int steps = marker.duration / step;
        for (int i = 0; i < steps; ++i) {
            const size_t column = static_cast<size_t>(i % width);
            const int64_t tick = start + int64_t{i} * step;
            bool struck = false;
            for (size_t row = 0; row < kGridRows; ++row) {
                if (grid.cells[row][column] != 1) continue;
                const int note = grid.rowValues[row] + 35;
                context.out.NoteAt(tick, note, note == 42 || note == 46 ? hatVelocity : velocity, step - 1);
                struck = true;
            }
            if (!struck) context.out.SilenceAt(tick, step - 1);
        }
        start += marker.duration;
    }
}

}  // namespace tonkura
