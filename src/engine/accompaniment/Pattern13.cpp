#include "engine/EngineErrors.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Triplet eighths up the chord from the low root.
constexpr ChordHit kTriplet[] = {{0, 'R', -12, 64, 30}, {32, '3', 0, 64, 30}, {64, '5', 0, 64, 30}};
// 3/4: a waltz line of six eighths a measure.
constexpr ChordHit kWaltz[] = {
    {0, 'R', -12, 64, 47}, {48, '5', 0, 64, 47},  {96, 'T', 0, 64, 47},
    {144, '3', 0, 64, 47}, {192, '5', 0, 64, 47}, {240, '3', 0, 64, 47},
};

}  // namespace

// Picked arpeggios: triplet eighths with triplet feel; in 3/4 a waltz line; in 4/4 eighths
// that answer the low root and fifth with drawn chord tones.
void PlayAccompaniment13(PatternContext& context) {
    if (context.Triplet()) {
        PlayChordGrid(context, {96, kTriplet});
        return;
    }
    int timeClass = context.TimeClass();
    if (timeClass != 0 && timeClass != 1) {
        context.Report(engine_error::kImpossibleMeter);
        timeClass = 0;
    }
    if (timeClass == 1) {
        PlayChordGrid(context, {288, kWaltz});
        return;
    }
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int j = 0; j * 48 < span.length; ++j) {
            if (j % 2 == 0) {
                figure.Note(start + j * 48, j % 4 == 0 ? Shift(span.root, -12) : Shift(span.fifth, -12), 64, 47, end);
            } else {
                constexpr char kUpper[3] = {'3', '5', 'T'};
                figure.Note(start + j * 48, ToneOf(span, kUpper[context.Draw(0, 2)]), 56, 47, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
