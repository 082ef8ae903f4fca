#include <vector>

#include "engine/StepGrid.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kVelocity[] = {64};
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
};

}  // namespace

std::span<const KnobDeclaration> Bass20Knobs() { return kKnobs; }

// The style's own bass grid (block 3): sixteenth columns (triplet eighths with triplet
// feel) from each chord's start; a column whose successor carries a tie flag is held
// into it, across a chord change too, and the last column of the run decides the notes.
void PlayBass20(PatternContext& context) {
    const GridBlock& grid = context.style().rhythmGrid[kGridBass];
    const bool triplet = context.Triplet();
    const int step = triplet ? 32 : 24;
    const int width = triplet ? 12 : 16;
    const int velocity = context.knobs["velocity"];
    const auto spans = context.spans();

    int64_t runStart = 0;  // start of the first step of the held run
    int running = 0;       // ticks the run sounds: a step less one tick per step
    int64_t chordStart = 0;
    std::vector<int> collected;
    for (size_t s = 0; s < spans.size(); ++s) {
        const ChordSpan& span = spans[s];
        const int steps = span.length / step;
        for (int i = 0; i < steps; ++i) {
            const int column = i % width;
            const int64_t tick = chordStart + int64_t{i} * step;
            if (running == 0) runStart = tick;
            collected.clear();
            for (size_t row = 0; row < kGridRows; ++row) {
                if (grid.cells[row][static_cast<size_t>(column)] != 1) continue;
                collected.push_back(ResolveToneCode(span, grid.rowValues[row], true) - 24);
            }
            running += step - 1;
            // The step after this one: the next column, or column 0 of the next chord.
            const bool lastStep = i + 1 == steps;
            const bool songEnds = lastStep && s + 1 == spans.size();
            const int nextColumn = lastStep ? 0 : (i + 1) % width;
            if (!songEnds && grid.tieFlags[static_cast<size_t>(nextColumn)] == 1) continue;
            const int duration = running;
            if (collected.empty()) {
                context.out.SilenceAt(runStart, duration);
            } else {
                for (const int note : collected) {
                    context.out.NoteAt(runStart, note >= 12 ? note : 0, note >= 12 ? velocity : 0, duration);
                }
            }
            running = 0;
        }
        chordStart += span.length;
    }
}

}  // namespace tonkura
