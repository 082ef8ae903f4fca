#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Broken chord on eighths (an eight-step cycle that restarts with each chord), or on
// triplet eighths in a six-step cycle. Steps sit on the chord's own grid, so a chord of
// odd length never shifts the next one.
void PlayAccompaniment3(PatternContext& context) {
    const bool triplet = context.Triplet();
    const bool bassOff = context.BassOff();
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int step = triplet ? 32 : 48;
        for (int j = 0; j < span.length / step; ++j) {
            int tone = 0;
            if (triplet) {
                constexpr char kCycle[6] = {'R', '3', '5', 'E', '5', '3'};
                tone = ToneOf(span, kCycle[j % 6]);
            } else {
                constexpr char kCycle[8] = {'E', '5', '3', '5', 'E', '3', '5', 'E'};
                tone = (j % 8 == 0 && bassOff) ? span.root : ToneOf(span, kCycle[j % 8]);
            }
            // A missing tone still carries its step as a silent placeholder.
            context.out.NoteAt(start + int64_t{j} * step, tone, 64, triplet ? 30 : 47);
        }
    });
}

}  // namespace tonkura
