#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A repeating eighth-note figure over the chord, up through root, third, fifth and top and
// back with a passing sixth; a passing tone that does not fit the chord in the key (weight
// below 5) is replaced by the nearest tone that does. Triplet eighths with triplet feel.
void PlayAccompaniment1(PatternContext& context) {
    struct Tone {
        char letter;
        int shift;
    };
    constexpr Tone kStraight[8] = {{'R', 0}, {'3', 0}, {'5', 0}, {'T', 0}, {'5', 0}, {'5', 2}, {'5', 0}, {'3', 0}};
    constexpr Tone kTriplet[6] = {{'R', 0}, {'3', 0}, {'5', 0}, {'T', 0}, {'5', 2}, {'5', 0}};
    const bool triplet = context.Triplet();
    const int step = triplet ? 32 : 48;
    const int cycle = triplet ? 6 : 8;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        for (int j = 0; j * step < span.length; ++j) {
            const Tone tone = triplet ? kTriplet[j % cycle] : kStraight[j % cycle];
            int note = Shift(ToneOf(span, tone.letter), tone.shift);
            if (note != 0 && WeightAt(span, note) < 5) note = FitToWeight(span, note, 5);
            figure.Note(start + j * step, note, 64, step - (triplet ? 2 : 1), start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
