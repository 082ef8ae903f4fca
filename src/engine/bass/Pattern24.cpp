#include <algorithm>
#include <cstdlib>

#include "engine/ChordModel.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kLowestNote[] = {28};   // E1
constexpr int kHighestNote[] = {55};  // G3
constexpr int kStartNote[] = {40};
constexpr int kFirstBeatVelocity[] = {88};
constexpr int kVelocity[] = {74};
constexpr int kLength[] = {90};
constexpr KnobDeclaration kKnobs[] = {
    {"lowest_note", 12, 72, kLowestNote},
    {"highest_note", 24, 84, kHighestNote},
    {"start_note", 12, 84, kStartNote},
    {"first_beat_velocity", 1, 127, kFirstBeatVelocity},
    {"velocity", 1, 127, kVelocity},
    {"length", 1, 96, kLength},
};

// The walking range, at least an octave wide so every pitch class is in it.
struct WalkRange {
    int lowest;
    int highest;
};

// The pitch of `note`'s pitch class nearest to `previous` inside the walking range.
int Nearest(const WalkRange& range, int note, int previous) {
    if (note <= 0) return 0;
    int best = 0;
    for (int candidate = range.lowest + ((note - range.lowest) % 12 + 12) % 12; candidate <= range.highest; candidate += 12) {
        if (best == 0 || std::abs(candidate - previous) < std::abs(best - previous)) best = candidate;
    }
    return best;
}

// A tone of the chord, or its slash bass.
bool IsToneOf(const ChordSpan& span, int pitch) {
    if (span.root <= 0) return false;
    return IsChordTone(span, pitch) || (span.bass - pitch) % 12 == 0;
}

}  // namespace

std::span<const KnobDeclaration> Bass24Knobs() { return kKnobs; }

// Walking bass: a quarter note on every beat, the chord's bass note on its first beat,
// chord tones on the beats after it, and on the last beat before a change an approach
// into the next root: a tone of this chord a step away where there is one, else a
// semitone under or over it, or its fifth.
void PlayBass24(PatternContext& context) {
    const std::span<const ChordSpan> spans = context.spans();
    int64_t chordStart = 0;
    const int lowest = context.knobs["lowest_note"];
    const WalkRange range{lowest, std::max(context.knobs["highest_note"], lowest + 11)};
    const auto nearest = [&range](int note, int from) { return Nearest(range, note, from); };
    const int firstBeatVelocity = context.knobs["first_beat_velocity"];
    const int velocity = context.knobs["velocity"];
    const int length = context.knobs["length"];
    int previous = context.knobs["start_note"];
    for (size_t index = 0; index < spans.size(); ++index) {
        const ChordSpan& span = spans[index];
        const int beats = span.length / kTicksPerQuarter;
        const ChordSpan* next = index + 1 < spans.size() ? &spans[index + 1] : nullptr;
        int chordFirst = 0;  // the note on the chord's first beat
        for (int beat = 0; beat < beats; ++beat) {
            const int64_t tick = chordStart + int64_t{beat} * kTicksPerQuarter;
            int note = 0;
            if (beat == 0) {
                note = nearest(span.bass, previous);
            } else if (beat + 1 == beats && next != nullptr && next->bass > 0) {
                const int target = nearest(next->bass, previous);
                // A tone of this chord a step from the next root leads in and still fits
                // the chord under it; a chromatic step or the next fifth where none is.
                int steps[4] = {};
                int stepCount = 0;
                for (const int offset : {-2, -1, 1, 2}) {
                    const int candidate = target + offset;
                    if (candidate >= range.lowest && candidate <= range.highest && IsToneOf(span, candidate)) {
                        steps[stepCount++] = candidate;
                    }
                }
                if (stepCount > 0) {
                    note = steps[context.Draw(0, stepCount - 1)];
                } else {
                    switch (context.Draw(1, 3)) {
                        case 1: note = target - 1; break;
                        case 2: note = target + 1; break;
                        default: note = nearest(next->bass + 7, previous); break;
                    }
                }
                if (note < range.lowest) note += 2;
                if (note > range.highest) note -= 2;
            } else {
                // A chord tone not yet played on this chord, so the line keeps moving.
                const int tones[] = {OrBass(BassThird(span), span), OrBass(BassFifth(span), span), span.bass + 12};
                const int first = beat - 1 + context.Draw(0, 1);
                for (int k = 0; k < 3; ++k) {
                    const int tone = tones[(first + k) % 3];
                    int candidate = nearest(tone, previous);
                    if (candidate == chordFirst || candidate == previous) candidate = nearest(tone, previous + 7);
                    if (candidate != chordFirst && candidate != previous) {
                        note = candidate;
                        break;
                    }
                }
                if (note == 0) note = nearest(OrBass(BassFifth(span), span), previous);
            }
            if (note <= 0) continue;
            if (beat == 0) chordFirst = note;
            context.out.NoteAt(tick, note, beat == 0 ? firstBeatVelocity : velocity, length);
            previous = note;
        }
        chordStart += span.length;
    }
}

}  // namespace tonkura
