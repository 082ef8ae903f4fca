/*
 * Fills each chord with evenly spaced pulses that alternate between two octaves. The step size
 * chosen from the triplet feel also fixes the pulses per beat, and so where the accent falls.
 */
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kVelocity[] = {64};
constexpr int kBeatVelocity[] = {72};
constexpr int kLength[] = {23};
constexpr int kTripletLength[] = {30};
// Each length knob's upper limit equals its step, 24 or 32 ticks.
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"beat_velocity", 1, 127, kBeatVelocity},
    {"length", 1, 24, kLength},
    {"triplet_length", 1, 32, kTripletLength},
};

}  // namespace

std::span<const KnobDeclaration> Bass5Knobs() { return kKnobs; }

// Fast pulses: the bass note every sixteenth (every triplet eighth with triplet feel),
// the octave above on every other pulse, the beat slightly accented.
void PlayBass5(PatternContext& context) {
    const int step = context.Triplet() ? 32 : 24;
    const int duration = context.Triplet() ? context.knobs["triplet_length"] : context.knobs["length"];
    const int velocity = context.knobs["velocity"];
    const int beatVelocity = context.knobs["beat_velocity"];
    const int perBeat = 96 / step;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        // A chord shorter than one step still gets one pulse.
        const int steps = std::max(span.length / step, 1);
        for (int i = 0; i < steps; ++i) {
            const int64_t tick = chordStart + int64_t{i} * step;
            // The alternation restarts with each chord. With three pulses a beat, the second beat
            // begins at i = 3, so its accent lands on the octave.
            const int note = i % 2 == 0 ? span.bass : Octave(span.bass);
            BassNoteBefore(context, tick, note, i % perBeat == 0 ? beatVelocity : velocity, duration, end, 1);
        }
        chordStart = end;
    }
}

}  // namespace tonkura
