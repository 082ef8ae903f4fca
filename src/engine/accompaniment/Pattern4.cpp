#include <algorithm>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

constexpr int kChordVelocity[] = {64};
constexpr int kRunVelocity[] = {64};
constexpr int kLeadingAboveDensity[] = {80};
constexpr int kHeldAtMostDensity[] = {40};
constexpr int kAnsweredAtMostDensity[] = {60};
constexpr int kQuietVelocity[] = {64};
constexpr int kQuietAnswerVelocity[] = {56};
constexpr int kHeldVelocity[] = {56};
constexpr KnobDeclaration kKnobs[] = {
    {"chord_velocity", 1, 127, kChordVelocity},
    {"run_velocity", 1, 127, kRunVelocity},
    {"leading_above_density", 0, 160, kLeadingAboveDensity},
    {"held_at_most_density", 0, 160, kHeldAtMostDensity},
    {"answered_at_most_density", 0, 160, kAnsweredAtMostDensity},
    {"quiet_velocity", 1, 127, kQuietVelocity},
    {"quiet_answer_velocity", 1, 127, kQuietAnswerVelocity},
    {"held_velocity", 1, 127, kHeldVelocity},
};

// A tone drawn for a broken-chord run: 1 third, 2 fifth, 3 extension, 4 root.
int RunTone(const ChordSpan& span, int third, int extension, int draw) {
    switch (draw) {
        case 1: return third;
        case 2: return span.fifth;
        case 3: return extension;
        default: return span.root;
    }
}

// One step of the walk through a chord: its length, its notes' length, or a run.
struct Step {
    int ticks;
    int noteLength;
    int runNotes;  // 0: a block chord
};

Step StraightStep(PatternContext& context, int remaining) {
    if (remaining == 48) return {48, 47, 0};
    const int draw = context.Draw(1, 3);
    if (draw == 1) return {48, 47, 0};
    if (draw == 2 && (remaining == 192 || remaining == 384)) return {192, 47, 4};
    return {96, 94, 0};
}

Step TripletStep(PatternContext& context, int remaining) {
    if (remaining % 32 != 0) return {remaining % 32, remaining % 32 - 2, 0};
    if (remaining == 32) return {32, 30, 0};
    if (remaining == 64) return {64, 60, 0};
    const int draw = context.Draw(1, 3);
    if (draw == 1) return context.Draw(1, 2) == 1 ? Step{32, 30, 0} : Step{64, 60, 0};
    if (draw == 2 && (remaining == 192 || remaining == 384)) return {192, 30, 6};
    if (remaining % 96 == 0) return {96, 94, 0};
    const int rest = remaining % 96;
    if (rest == 64 && context.Draw(1, 3) != 1) return {32, 30, 0};
    return {rest, rest - 2, 0};
}

// Block chords of the third, fifth and top tone in steps of a beat or an eighth (triplet
// eighths with triplet feel), voiced to lead from the chord before, with broken-chord
// runs on whole and half measures.
void PlayLeadingChords(PatternContext& context) {
    const bool triplet = context.Triplet();
    const int chordVelocity = context.knobs["chord_velocity"];
    const int runVelocity = context.knobs["run_velocity"];
    int previousExtension = 80;
    int previousThird = 75;
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        int third = span.third;
        int extension = span.extension;
        if (extension != 0 && previousExtension <= extension - 5 && extension - 12 >= 60) extension -= 12;
        if (third != 0 && previousThird >= third + 5 && third + 12 <= 83) third += 12;
        const int top = (context.BassOff() || extension == 0) ? span.root : extension;
        previousExtension = span.extension;
        previousThird = span.third;

        int s = 0;
        while (s < span.length) {
            const int remaining = span.length - s;
            const Step step = triplet ? TripletStep(context, remaining) : StraightStep(context, remaining);
            const int noteLength = std::max(step.noteLength, 1);
            if (step.runNotes == 0) {
                // A step longer than what is left of the chord is cut to it.
                const int length = std::min(noteLength, remaining);
                for (const int tone : {third, span.fifth, top}) context.out.NoteAt(start + s, tone, chordVelocity, length);
                s += std::max(std::min(step.ticks, remaining), 1);
                continue;
            }
            const int spacing = triplet ? 32 : 48;
            int last = 0;
            for (int n = 0; n < step.runNotes; ++n) {
                int draw = context.Draw(1, 4);
                for (int tries = 0; draw == last && tries < 16; ++tries) draw = context.Draw(1, 4);
                last = draw;
                context.out.NoteAt(start + s + n * spacing, RunTone(span, third, extension, draw), runVelocity, noteLength);
            }
            s += step.ticks;
        }
    });
}

// Quieter variants: held chords, a chord with its broken answer, or chord and arpeggio.
void PlayQuietChords(PatternContext& context) {
    CFigure figure(context);
    const int density = context.density;
    const int quiet = context.knobs["quiet_velocity"];
    const int answer = context.knobs["quiet_answer_velocity"];
    const int held = context.knobs["held_velocity"];
    const int heldAtMost = context.knobs["held_at_most_density"];
    const int answeredAtMost = context.knobs["answered_at_most_density"];
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int tones[3] = {span.third, span.fifth, TopTone(span)};
        if (density <= heldAtMost) {
            // A held chord on every half measure.
            for (int s = 0; s < span.length; s += 192) {
                for (const int tone : tones) figure.Note(start + s, tone, held, 188, end);
            }
            return;
        }
        for (int s = 0; s < span.length; s += 192) {
            if (density <= answeredAtMost) {
                // The chord on the beat, answered by its third and fifth on the next eighths.
                for (const int tone : tones) figure.Note(start + s, tone, quiet, 94, end);
                figure.Note(start + s + 96, tones[0], answer, 47, end);
                figure.Note(start + s + 144, tones[1], answer, 47, end);
            } else {
                // A short chord, then its tones broken upward on the eighths.
                for (const int tone : tones) figure.Note(start + s, tone, quiet, 47, end);
                for (int n = 0; n < 3; ++n) figure.Note(start + s + 48 * (n + 1), tones[n], answer, 47, end);
            }
        }
    });
    figure.Write();
}

}  // namespace

std::span<const KnobDeclaration> Accompaniment4Knobs() { return kKnobs; }

void PlayAccompaniment4(PatternContext& context) {
    if (context.Triplet() || context.density > context.knobs["leading_above_density"]) {
        PlayLeadingChords(context);
    } else {
        PlayQuietChords(context);
    }
}

}  // namespace tonkura
