/*
 * Plays a bass line chord by chord, choosing a figure from density, chord length and random draws.
 * Notes are written with their distance from the previous note's start, not at absolute ticks, so
 * the figures form one chain through the song. The variable pending links the chords: it holds the
 * ticks from the last note's start to the chord's end and becomes the first distance in the next
 * chord.
 */
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kVelocity[] = {64};
constexpr int kArpeggioAboveDensity[] = {110};
constexpr int kWalkOneIn[] = {4};
constexpr int kSplitOneIn[] = {4};
constexpr int kHalvesOneIn[] = {2};
// The lower bound of 1 on the one_in knobs keeps Draw(1, n) a valid range; at 1 the draw always
// hits.
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"arpeggio_above_density", 0, 160, kArpeggioAboveDensity},
    {"walk_one_in", 1, 100, kWalkOneIn},
    {"split_one_in", 1, 100, kSplitOneIn},
    {"halves_one_in", 1, 100, kHalvesOneIn},
};

}  // namespace

std::span<const KnobDeclaration> Bass13Knobs() { return kKnobs; }

// Up to a density of arpeggio_above_density: the chord's bass note held, with a short
// repeat on the last step (in 3/4 and on whole measures sometimes a walk or a split, one
// time in walk_one_in, split_one_in or halves_one_in). Above: root, third and fifth an
// octave down on three steps, then the root held.
void PlayBass13(PatternContext& context) {
    const int k = context.Triplet() ? 32 : 24;
    const int v = context.knobs["velocity"];
    const int walkOneIn = context.knobs["walk_one_in"];
    const int splitOneIn = context.knobs["split_one_in"];
    const int halvesOneIn = context.knobs["halves_one_in"];
    const int arpeggioAbove = context.knobs["arpeggio_above_density"];
    int32_t pending = 0;
    for (const ChordSpan& span : context.spans()) {
        const int length = span.length;
        const int b = span.bass;
        if (context.density > arpeggioAbove) {
            if (length > 3 * k && span.root != 0) {
                context.out.Note(pending, span.root - 12, v, k - 3);
                // A missing third or fifth is passed as 0 instead of being left out, since the
                // call also carries the step of k.
                context.out.Note(k, span.third == 0 ? 0 : span.third - 12, v, k - 3);
                context.out.Note(k, span.fifth == 0 ? 0 : span.fifth - 12, v, k - 3);
                context.out.Note(k, span.root, v, length - 3 * k - 3);
                pending = length - 3 * k;
            } else {
                context.out.Note(pending, b, v, length - 3);
                pending = length;
            }
            continue;
        }
        const int eighths = length / 48;
        // The split is drawn only after the walk has missed, so with both knobs at 4 and even
        // draws the walk comes 4 times in 16, the split 3 and the plain figure 9.
        if (eighths == 6 && context.Draw(1, walkOneIn) == 1) {
            context.out.Note(pending, b, v, 93);
            context.out.Note(96, b == 0 ? 0 : b + 2, v, 93);
            context.out.Note(96, span.third == 0 ? 0 : span.third - 24, v, 93);
            pending = 96;
        } else if (eighths == 6 && context.Draw(1, splitOneIn) == 1) {
            context.out.Note(pending, b, v, 189 - k);
            context.out.Note(192 - k, b, v, k - 3);
            context.out.Note(k, b, v, 93);
            pending = 96;
        } else if (eighths == 12 && context.Draw(1, halvesOneIn) == 1) {
            // For 576 ticks and k = 24, half is 264: notes start at 0, 264, 288 and 552, a short
            // one closing each half.
            const int half = length / 2 - k;
            context.out.Note(pending, b, v, half - 3);
            context.out.Note(half, b, v, k - 3);
            context.out.Note(k, b, v, half - 3);
            context.out.Note(half, b, v, k - 3);
            pending = k;
        } else if (length > k) {
            context.out.Note(pending, b, v, length - k - 3);
            // On a 384-tick chord with k = 24 the repeat starts at 360 and lasts 21 ticks, ending
            // 3 before the next chord.
            context.out.Note(length - k, b, v, k - 3);
            pending = k;
        } else {
            context.out.Note(pending, b, v, length - 3);
            pending = length;
        }
    }
}

}  // namespace tonkura
