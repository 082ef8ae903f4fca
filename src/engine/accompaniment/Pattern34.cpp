#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A one-measure riff on the eighths (triplet eighths with triplet feel) that runs on over
// the chord changes, each tone taken from the chord sounding; the sustain pedal goes down
// with each measure and up just before the next.
void PlayAccompaniment34(PatternContext& context) {
    struct Tone {
        char letter;
        int shift;
    };
    constexpr Tone kStraight[8] = {
        {'R', -12}, {'R', 0}, {'5', -12}, {'R', 0}, {'3', 0}, {'R', 0}, {'5', -12}, {'5', 0}};
    constexpr Tone kTriplet[12] = {{'R', -12}, {'5', -12}, {'R', 0}, {'3', 0}, {'R', 0}, {'5', -12},
                                   {'R', -12}, {'5', -12}, {'R', 0}, {'5', 0}, {'3', 0}, {'R', 0}};
    const bool triplet = context.Triplet();
    const int step = triplet ? 32 : 48;
    const int cycle = 384 / step;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int64_t index = (start + step - 1) / step; index * step < end; ++index) {
            const int64_t at = index * step;
            const int inCycle = static_cast<int>(index % cycle);
            const Tone tone = triplet ? kTriplet[inCycle] : kStraight[inCycle];
            figure.Note(at, Shift(ToneOf(span, tone.letter), tone.shift), inCycle == 0 ? 72 : 64, step - 4, end);
            if (inCycle == 0) figure.Control(at, 64, 127);
            if (inCycle == cycle - 1) figure.Control(at + step - 2, 64, 0);
        }
    });
    figure.Write();
}

}  // namespace tonkura
