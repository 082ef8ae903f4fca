#include "engine/drums/FileDrums.h"

#include <algorithm>

#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

int VelocityOf(char mark) {
    switch (mark) {
        case 'X': return 100;
        case 'x': return 80;
        case 'o': return 45;
        default: return 0;
    }
}

// Measure by measure from the song's start, so the chart keeps its place in the bar
// whatever the chords do. Steps are written in time order across the lines, as the note
// writer wants them.
void PlayChart(PatternContext& context, const PatternForm& form) {
    const int stepTicks = form.stepTicks;
    const int measure = context.MeasureTicks();
    int64_t songTicks = 0;
    for (const ScoreEvent& marker : context.markers()) songTicks += marker.duration;
    const int stepsPerMeasure = measure / stepTicks;
    for (int64_t bar = 0; bar < songTicks; bar += measure) {
        for (int step = 0; step < stepsPerMeasure; ++step) {
            const int64_t tick = bar + int64_t{step} * stepTicks;
            if (tick >= songTicks) break;
            for (const ChartLine& line : form.lines) {
                if (static_cast<size_t>(step) >= line.marks.size()) continue;
                const int velocity = VelocityOf(line.marks[static_cast<size_t>(step)]);
                if (velocity > 0) context.out.NoteAt(tick, line.note, velocity, stepTicks / 2);
            }
        }
    }
}

// Held steps: a sound lasts its units; the program runs on across chord entries and
// starts again with each section, and a chord entry's remainder shorter than a step is
// left silent.
void PlayProgram(PatternContext& context, const PatternForm& form) {
    if (form.codes.empty() || form.codes.size() != form.units.size()) return;
    const int unit = form.stepTicks;
    const DrumKit kit = KitOf(context.style());
    int64_t start = 0;
    size_t position = 0;
    int left = 0;  // units until the next program step
    int step = 0;
    for (const ScoreEvent& marker : context.markers()) {
        const int64_t end = start + marker.duration;
        for (int64_t tick = start; tick + unit <= end; tick += unit) {
            if (left == 0) {
                const size_t at = position % form.codes.size();
                ++position;
                left = form.units[at];
                const int length = static_cast<int>(std::min<int64_t>(int64_t{left} * unit, end - tick));
                WriteDrumCode(context, kit, form.codes[at], tick, length, StepVelocityOffset(context, step++));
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

}  // namespace

void PlayDrumFile(PatternContext& context, const PatternDefinition& pattern) {
    const PatternForm* form = ChooseForm(pattern, context.Triplet(), context.TimeClass(), context.density);
    if (form == nullptr) return;
    switch (pattern.player) {
        case PatternPlayKind::Steps: {
            int64_t start = 0;
            for (const ScoreEvent& marker : context.markers()) {
                PlayDrumSteps(context, start, marker.duration, form->codes, form->stepTicks, form->offBeatStart);
                start += marker.duration;
            }
            break;
        }
        case PatternPlayKind::Cycle: PlayDrumCycle(context, form->codes, form->stepTicks); break;
        case PatternPlayKind::Chart: PlayChart(context, *form); break;
        case PatternPlayKind::Program: PlayProgram(context, *form); break;
        case PatternPlayKind::Strokes:  // an accompaniment's; the reader keeps it out of drums
        case PatternPlayKind::Code: break;  // played by the code it names, never here
    }
}

}  // namespace tonkura
