#include <array>

#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// A riff note: sixteenth step within the measure, semitones above the bass note, length
// in sixteenths.
struct RiffNote {
    int8_t step;
    int8_t interval;
    int8_t steps;
};
using Riff = std::array<RiffNote, 8>;

// One measure each; a shorter riff ends in a note of 0 sixteenths.
constexpr std::array<Riff, 4> kRiffs = {{
    // Funk: octave pops and the minor seventh.
    {{{0, 0, 2}, {3, 0, 1}, {4, 12, 1}, {6, 7, 2}, {8, 10, 1}, {10, 12, 2}, {13, 7, 1}, {14, 5, 2}}},
    // Rock and roll: up the chord and the sixth, down again.
    {{{0, 0, 2}, {2, 4, 2}, {4, 7, 2}, {6, 9, 2}, {8, 10, 2}, {10, 9, 2}, {12, 7, 2}, {14, 4, 2}}},
    // Latin: the bass note, the fifth anticipated, the octave and back.
    {{{0, 0, 3}, {3, 7, 3}, {6, 12, 2}, {10, 7, 2}, {12, 0, 3}, {15, 5, 1}, {0, 0, 0}, {0, 0, 0}}},
    // Soul: bass note, its echo, fifth, sixth, octave, seventh, fifth and third.
    {{{0, 0, 3}, {3, 0, 1}, {4, 7, 2}, {7, 9, 1}, {8, 12, 3}, {11, 10, 1}, {12, 7, 2}, {14, 4, 2}}},
}};

}  // namespace

// A one-measure riff drawn for the song, moved to each chord's bass note and repeated
// through the chord; a riff note that does not fit the chord moves a semitone to one that
// does, and when neither neighbour fits the bass note is played and the misfit reported
// (once a song).
void PlayBass19(PatternContext& context) {
    const Riff& riff = kRiffs[static_cast<size_t>(context.Draw(1, static_cast<int>(kRiffs.size())) - 1)];
    bool reported = false;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        if (span.bass != 0) {
            for (int64_t measure = chordStart; measure < end; measure += 384) {
                for (const RiffNote& note : riff) {
                    if (note.steps == 0) break;
                    int pitch = span.bass + note.interval;
                    if (WeightAt(span, pitch) < 5) {
                        if (WeightAt(span, pitch - 1) >= 5) {
                            pitch -= 1;
                        } else if (WeightAt(span, pitch + 1) >= 5) {
                            pitch += 1;
                        } else {
                            if (!reported) context.Report(kBassRiffDoesNotFit);
                            reported = true;
                            pitch = span.bass;
                        }
                    }
                    const int64_t tick = measure + note.step * 24;
                    if (tick >= end) break;
                    BassNoteBefore(context, tick, pitch, note.step == 0 ? 84 : 66, note.steps * 24 - 3, end, 1);
                }
            }
        }
        chordStart = end;
    }
}

}  // namespace tonkura
