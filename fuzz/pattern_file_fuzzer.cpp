// Feeds the pattern-file reader any text a user could leave in their patterns folder. A
// pattern it accepts must stay inside the bounds the players rely on, and nothing it is
// given may crash it or make it read past its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/patterns/PatternFile.h"
#include "engine/patterns/PatternLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tonkura;
    // Larger inputs are left out before the reader sees them.
    if (size > kMaxPatternFileBytes) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PatternFileContents contents = ReadPatternText(text, "fuzz.toml");
    if (!contents.pattern) {
        // A refusal must say why: no pattern and no problem listed is a failure.
        if (contents.problems.empty()) std::abort();
        return 0;
    }
    const PatternDefinition& pattern = *contents.pattern;
    // The other half of that rule: an accepted pattern comes with no problems, so the two never
    // appear together.
    if (!contents.problems.empty()) std::abort();
    if (pattern.number < 1 || pattern.number > kMaxPatternNumber || pattern.description.empty()) std::abort();
    if (pattern.player == PatternPlayKind::Code) {
        // Every knob the code declares, inside its range, each at most once.
        const PatternEntry* code = FindPatternEntry(CodePatterns(pattern.part), pattern.routine);
        // Code patterns carry knobs instead of forms. The null test also has to precede the loop,
        // which reads the declared knobs through this pointer.
        if (code == nullptr || !pattern.forms.empty()) std::abort();
        for (size_t i = 0; i < pattern.knobs.size(); ++i) {
            const PatternKnob& knob = pattern.knobs[i];
            const KnobDeclaration* declared = FindKnob(code->knobs, knob.name);
            // A knob may hold several values, as many as its declaration has defaults; each of
            // them is then held to the one declared range.
            if (declared == nullptr || knob.values.size() != declared->defaults.size()) std::abort();
            for (const int value : knob.values) {
                if (value < declared->minimum || value > declared->maximum) std::abort();
            }
            // Comparing with the earlier knobs only is enough to meet each pair once: knob 2 is
            // compared with 0 and 1.
            for (size_t j = 0; j < i; ++j) {
                if (pattern.knobs[j].name == knob.name) std::abort();
            }
        }
        // The checks below are about forms, which a code pattern does not have.
        return 0;
    }
    // The other kinds need at least one form to play from.
    if (pattern.forms.empty() || pattern.forms.size() > static_cast<size_t>(kMaxPatternForms)) std::abort();
    for (const PatternForm& form : pattern.forms) {
        if (pattern.player == PatternPlayKind::Strokes) {
            if (form.cycleTicks < 1 || form.cycleTicks > kMaxCycleTicks) std::abort();
            if (form.strokes.empty() || form.strokes.size() > static_cast<size_t>(kMaxPatternStrokes)) std::abort();
            for (const Stroke& stroke : form.strokes) {
                // Starts count from 0, so the largest allowed is kMaxCycleTicks - 1, while a
                // length runs from 1 up to kMaxCycleTicks itself. Both are held to the general
                // limit, not to this form's own cycleTicks.
                if (stroke.at < 0 || stroke.at >= kMaxCycleTicks || stroke.length < 1 || stroke.length > kMaxCycleTicks) {
                    std::abort();
                }
                // Velocity starts at 1 because a MIDI note-on with velocity 0 means note off.
                if (stroke.velocity < 1 || stroke.velocity > 127 || stroke.shift < -48 || stroke.shift > 48) std::abort();
            }
            // Stroke forms are measured by their cycle, so the step checks and the choice of a
            // form below are passed over.
            continue;
        }
        if (form.stepTicks < 1 || form.stepTicks > kMaxPatternStepTicks) std::abort();
        if (pattern.player == PatternPlayKind::Chart) {
            // Must come before the loop, which compares each line with lines[0].
            if (form.lines.empty() || form.lines.size() > static_cast<size_t>(kMaxPatternLines)) std::abort();
            for (const ChartLine& line : form.lines) {
                // All lines of a chart have the same number of marks, so one step index is valid
                // in each of them.
                if (line.note < 0 || line.note > 127 || line.marks.size() != form.lines[0].marks.size()) std::abort();
                if (line.marks.empty() || line.marks.size() > static_cast<size_t>(kMaxPatternSteps)) std::abort();
            }
        } else {
            // Reached by the kinds that are neither strokes nor chart; they share the rule on
            // codes, and Program adds its units.
            if (form.codes.empty() || form.codes.size() > static_cast<size_t>(kMaxPatternSteps)) std::abort();
            for (const int code : form.codes) {
                if (code < 1 || code > 48) std::abort();
            }
            if (pattern.player == PatternPlayKind::Program) {
                // Units run parallel to codes, one for each, so a single index serves both lists.
                if (form.units.size() != form.codes.size()) std::abort();
                for (const int units : form.units) {
                    if (units < 1 || units > kMaxPatternSteps) std::abort();
                }
            }
        }
        // Choosing a form only reads what was read.
        (void)ChooseForm(pattern, form.feel == PatternFeel::Triplet, form.meter == PatternMeter::Three ? 1 : 0,
                         form.densityAbove + 1);
    }
    return 0;
}
