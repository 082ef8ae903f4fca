#include "engine/EngineErrors.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A stride on the beats: the root an octave down, a chord of fifth, third and extension an
// octave down above it, the fifth an octave down, the chord again. A chord that is not a
// whole number of beats is reported (once) and its last part left out.
void PlayAccompaniment60(PatternContext& context) {
    bool reported = false;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        if (span.length % 96 != 0 && !reported) {
            context.Report(engine_error::kMeterAndSteps);
            reported = true;
        }
        const int64_t end = start + span.length;
        for (int beat = 0; (beat + 1) * 96 <= span.length; ++beat) {
            const int64_t at = start + beat * 96;
            if (beat % 2 == 0) {
                figure.Note(at, Shift(beat % 4 == 0 ? span.root : span.fifth, -12), 70, 90, end);
            } else {
                for (const int tone : {span.fifth, span.third, Shift(span.extension, -12)}) {
                    figure.Note(at, tone, 58, 90, end);
                }
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
