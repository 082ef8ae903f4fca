#include "engine/EngineErrors.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// The root an octave down, a chord of fifth, third and extension an octave down above it,
// the fifth an octave down, the chord again.
constexpr ChordHit kStride[] = {
    {0, 'R', -12, 70, 90},  {96, '5', 0, 58, 90},  {96, '3', 0, 58, 90},  {96, 'E', -12, 58, 90},
    {192, '5', -12, 70, 90}, {288, '5', 0, 58, 90}, {288, '3', 0, 58, 90}, {288, 'E', -12, 58, 90},
};

}  // namespace

// A stride on the beats. A chord that is not a whole number of beats is reported (once)
// and its last part left out.
void PlayAccompaniment60(PatternContext& context) {
    bool reported = false;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        if (span.length % 96 != 0 && !reported) {
            context.Report(engine_error::kMeterAndSteps);
            reported = true;
        }
        PlayChordGrid(figure, span, start, span.length / 96 * 96, {384, kStride});
    });
    figure.Write();
}

}  // namespace tonkura
