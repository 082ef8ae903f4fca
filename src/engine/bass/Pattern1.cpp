#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kVelocity[] = {64};
constexpr int kEighthLength[] = {47};
constexpr int kQuarterLength[] = {94};
constexpr int kHalfLength[] = {188};
constexpr int kOctaveEvery[] = {2};
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"eighth_length", 1, 48, kEighthLength},
    {"quarter_length", 1, 96, kQuarterLength},
    {"half_length", 1, 192, kHalfLength},
    {"octave_every", 0, 16, kOctaveEvery},
};

}  // namespace

std::span<const KnobDeclaration> Bass1Knobs() { return kKnobs; }

// Pulses on the bass note: eighths on a chord that is not whole beats, quarters, or
// halves when the chord has an even number of beats; every octave_every-th pulse from the
// first doubled an octave up.
void PlayBass1(PatternContext& context) {
    const int velocity = context.knobs["velocity"];
    const int octaveEvery = context.knobs["octave_every"];
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int length = span.length;
        int count = length / 48;
        int spacing = 48;
        int duration = context.knobs["eighth_length"];
        if (length % 96 == 0) {
            count = length / 96;
            spacing = 96;
            duration = context.knobs["quarter_length"];
            if (count >= 2 && count % 2 == 0) {
                count = length / 192;
                spacing = 192;
                duration = context.knobs["half_length"];
            }
        }
        if (count == 0 && length > 3) {
            // Shorter than an eighth: one note for the chord.
            count = 1;
            duration = length - 1;
        }
        for (int i = 0; i < count; ++i) {
            const int64_t tick = chordStart + int64_t{i} * spacing;
            context.out.NoteAt(tick, span.bass, velocity, duration);
            if (octaveEvery > 0 && i % octaveEvery == 0) context.out.NoteAt(tick, Octave(span.bass), velocity, duration);
        }
        chordStart += length;
    }
}

}  // namespace tonkura
