#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Grace notes on the third, fifth and high root 2 ticks apart (8, 6 and 4 long) leading
// into the chord on the beat's second triplet.
constexpr ChordHit kGraces[] = {
    {0, '3', 0, 64, 8},   {2, '5', 0, 64, 6},   {4, 'R', 12, 64, 4},
    {32, '3', 0, 64, 60}, {32, '5', 0, 64, 60}, {32, 'R', 12, 64, 60},
};

}  // namespace

// With triplet feel chords reached through grace notes on every beat. Straight: the chord
// on the half measures, its top scooped up from below.
void PlayAccompaniment21(PatternContext& context) {
    if (context.Triplet()) {
        PlayChordGrid(context, {96, kGraces});
        return;
    }
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int half = 0; half * 192 < span.length; ++half) {
            const int64_t at = start + half * 192;
            figure.Note(at, span.third, 64, 180, end);
            figure.Note(at, span.fifth, 64, 180, end);
            figure.Scooped(at, Shift(span.root, 12), 64, 180, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
