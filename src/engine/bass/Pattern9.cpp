#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

struct StepPair {
    int main;
    int second;
    int mainVelocity = 64;
    int secondVelocity = 64;
};

// The pair of a step: the bass note on the strong steps and on half of the others,
// otherwise one of seven figures (a rest among them).
StepPair DrawPair(PatternContext& context, const ChordSpan& span, int step) {
    const int b = span.bass;
    const int third = span.third - 12;
    const int extension = span.extension - 12;
    if (step % 4 == 0 || context.Draw(1, 2) == 1) return {b, b};
    switch (context.Draw(1, 7)) {
        case 1: return {b + 7, b + 5};
        case 2: return {third, extension};
        case 3: return {b - 10, b - 12};
        case 4: return {0, 0, 0, 0};
        case 5: return {b + 5, third};
        case 6: return {0, b, 0, 64};
        default: return {b + 12, b};
    }
}

// Triplet feel: triplet-eighth steps with the same figures, sometimes split in two.
void PlayTriplet(PatternContext& context) {
    int32_t pending = 0;
    for (const ChordSpan& span : context.spans()) {
        const int steps = span.length / 32;
        for (int j = 0; j < steps; ++j) {
            const StepPair pair = DrawPair(context, span, j);
            if (context.Draw(1, 6) == 1) {
                if (pair.second > 0) {
                    context.out.Note(pending, pair.second, pair.secondVelocity, 15);
                    pending = 0;
                }
                context.out.Note(pending + 16, pair.main, pair.mainVelocity, 15);
                pending = 16;
            } else {
                context.out.Note(pending, pair.main, pair.mainVelocity, 30);
                pending = 32;
            }
        }
        pending += span.length - steps * 32;
    }
}

}  // namespace

// Eighth steps: the bass note on every fourth step and on half of the others, otherwise
// a drawn pair (fifth and fourth, third and extension, a drop, a rest...); a quarter of
// the steps are split into two sixteenths. The chord's first step sounds an octave down
// and louder.
void PlayBass9(PatternContext& context) {
    if (context.Triplet()) {
        PlayTriplet(context);
        return;
    }
    int32_t pending = 0;
    for (const ChordSpan& span : context.spans()) {
        const int steps = span.length / 48;
        for (int j = 0; j < steps; ++j) {
            StepPair pair = DrawPair(context, span, j);
            if (j == 0 && pair.main >= 36) {
                pair.main -= 12;
                pair.second -= 12;
                pair.mainVelocity += 12;
                pair.secondVelocity += 12;
            } else if (pair.main > 60) {
                pair.main -= 12;
            } else if (pair.second > 60) {
                pair.second -= 12;
            }
            if (context.Draw(1, 4) == 1) {
                if (pair.second > 0) {
                    context.out.Note(pending, pair.second, pair.secondVelocity, 23);
                    pending = 0;
                }
                context.out.Note(pending + 24, pair.main, pair.mainVelocity, 23);
                pending = 24;
            } else {
                context.out.Note(pending, pair.main, pair.mainVelocity, 47);
                pending = 48;
            }
        }
        // A remainder shorter than a step carries into the next chord's first note.
        pending += span.length - steps * 48;
    }
}

}  // namespace tonkura
