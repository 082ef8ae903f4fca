#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// Triplet feel: a boogie, long-short on every beat up bass note, third, fifth and octave.
void PlayBoogie(PatternContext& context, const ChordSpan& span, int64_t start, int64_t end) {
    const int line[4] = {span.bass, OrBass(BassThird(span), span), OrBass(BassFifth(span), span), Octave(span.bass)};
    int beat = 0;
    for (int64_t tick = start; tick < end; tick += 96, ++beat) {
        const int note = line[beat % 4];
        BassNoteBefore(context, tick, note, beat % 2 == 0 ? 80 : 68, 60, end, 1);
        BassNoteBefore(context, tick + 64, note, 56, 28, end, 1);
    }
}

// Low density: a two-beat, the bass note and the fifth on the half measures, with a
// pickup to the next half on the fourth beat.
void PlayTwoBeat(PatternContext& context, const ChordSpan& span, int64_t start, int64_t end) {
    const int fifth = OrBass(BassFifth(span), span);
    int half = 0;
    for (int64_t tick = start; tick < end; tick += 192, ++half) {
        BassNoteBefore(context, tick, half % 2 == 0 ? span.bass : fifth, 76, half % 2 == 0 ? 180 : 90, end);
        if (half % 2 == 1) {
            const int pickup = context.Draw(1, 2) == 1 ? Octave(span.bass) : OrBass(BassThird(span), span);
            BassNoteBefore(context, tick + 96, pickup, 62, 90, end);
        }
    }
}

// Otherwise: octave eighths on the bass note, on the fifth in the third beat.
void PlayOctaves(PatternContext& context, const ChordSpan& span, int64_t start, int64_t end) {
    const int fifth = OrBass(BassFifth(span), span);
    int step = 0;
    for (int64_t tick = start; tick < end; tick += 48, ++step) {
        const int base = step % 8 == 4 || step % 8 == 5 ? fifth : span.bass;
        BassNoteBefore(context, tick, step % 2 == 0 ? base : Octave(base), step % 2 == 0 ? 76 : 60, 44, end, 1);
    }
}

}  // namespace

void PlayBass11(PatternContext& context) {
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        if (context.Triplet()) {
            PlayBoogie(context, span, chordStart, end);
        } else if (context.density < 100) {
            PlayTwoBeat(context, span, chordStart, end);
        } else {
            PlayOctaves(context, span, chordStart, end);
        }
        chordStart = end;
    }
}

}  // namespace tonkura
