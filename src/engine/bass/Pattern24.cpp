#include <cstdlib>

#include "engine/ChordModel.h"
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kLowest = 28;   // E1
constexpr int kHighest = 55;  // G3

// The pitch of `note`'s pitch class nearest to `previous` inside the walking range.
int Nearest(int note, int previous) {
    if (note <= 0) return 0;
    int best = 0;
    for (int candidate = kLowest + ((note - kLowest) % 12 + 12) % 12; candidate <= kHighest; candidate += 12) {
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

// Walking bass: a quarter note on every beat, the chord's bass note on its first beat,
// chord tones on the beats after it, and on the last beat before a change an approach
// into the next root: a tone of this chord a step away where there is one, else a
// semitone under or over it, or its fifth.
void PlayBass24(PatternContext& context) {
    const std::span<const ChordSpan> spans = context.spans();
    int64_t chordStart = 0;
    int previous = 40;
    for (size_t index = 0; index < spans.size(); ++index) {
        const ChordSpan& span = spans[index];
        const int beats = span.length / kTicksPerQuarter;
        const ChordSpan* next = index + 1 < spans.size() ? &spans[index + 1] : nullptr;
        int chordFirst = 0;  // the note on the chord's first beat
        for (int beat = 0; beat < beats; ++beat) {
            const int64_t tick = chordStart + int64_t{beat} * kTicksPerQuarter;
            int note = 0;
            if (beat == 0) {
                note = Nearest(span.bass, previous);
            } else if (beat + 1 == beats && next != nullptr && next->bass > 0) {
                const int target = Nearest(next->bass, previous);
                // A tone of this chord a step from the next root leads in and still fits
                // the chord under it; a chromatic step or the next fifth where none is.
                int steps[4] = {};
                int stepCount = 0;
                for (const int offset : {-2, -1, 1, 2}) {
                    const int candidate = target + offset;
                    if (candidate >= kLowest && candidate <= kHighest && IsToneOf(span, candidate)) {
                        steps[stepCount++] = candidate;
                    }
                }
                if (stepCount > 0) {
                    note = steps[context.Draw(0, stepCount - 1)];
                } else {
                    switch (context.Draw(1, 3)) {
                        case 1: note = target - 1; break;
                        case 2: note = target + 1; break;
                        default: note = Nearest(next->bass + 7, previous); break;
                    }
                }
                if (note < kLowest) note += 2;
                if (note > kHighest) note -= 2;
            } else {
                // A chord tone not yet played on this chord, so the line keeps moving.
                const int tones[] = {OrBass(BassThird(span), span), OrBass(BassFifth(span), span), span.bass + 12};
                const int first = beat - 1 + context.Draw(0, 1);
                for (int k = 0; k < 3; ++k) {
                    const int tone = tones[(first + k) % 3];
                    int candidate = Nearest(tone, previous);
                    if (candidate == chordFirst || candidate == previous) candidate = Nearest(tone, previous + 7);
                    if (candidate != chordFirst && candidate != previous) {
                        note = candidate;
                        break;
                    }
                }
                if (note == 0) note = Nearest(OrBass(BassFifth(span), span), previous);
            }
            if (note <= 0) continue;
            if (beat == 0) chordFirst = note;
            context.out.NoteAt(tick, note, beat == 0 ? 88 : 74, kTicksPerQuarter - 6);
            previous = note;
        }
        chordStart += span.length;
    }
}

}  // namespace tonkura
