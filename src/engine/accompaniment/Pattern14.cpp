#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A sustained pad: fifth, extension and third held for each measure, and in a chord that
// lasts longer the fifth + 2 (the sixth) coloured in for half its second measure.
void PlayAccompaniment14(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int bar = 0; bar * 384 < span.length; ++bar) {
            const int64_t at = start + bar * 384;
            for (const int tone : {span.fifth, span.extension, span.third}) figure.Note(at, tone, 64, 376, end);
            if (bar % 2 == 1) figure.Note(at, Shift(span.fifth, 2), 56, 184, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
