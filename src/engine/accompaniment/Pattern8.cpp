#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Figures a beat long: an accented chord on the measure's first beat (velocity 44) with
// soft fills (34); broken chords on alternate beats; or chords on every beat answered by
// a copy an octave up, by density.
void PlayAccompaniment8(PatternContext& context) {
    const int d = context.density;
    const int measure = context.MeasureTicks();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int chord[3] = {span.third, span.fifth, TopTone(span)};
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96;
            const bool downbeat = at % measure == 0;
            if (d > 100) {
                for (const int tone : chord) {
                    figure.Note(at, tone, downbeat ? 44 : 40, 47, end);
                    figure.Note(at + 48, Shift(tone, 12), 34, 40, end);
                }
            } else if (d <= 60) {
                if (downbeat) {
                    for (const int tone : chord) figure.Note(at, tone, 44, 94, end);
                } else {
                    figure.Note(at + 48, chord[beat % 3], 34, 47, end);
                }
            } else if (d <= 80) {
                if (beat % 2 == 0) {
                    for (const int tone : chord) figure.Note(at, tone, downbeat ? 44 : 38, 94, end);
                } else {
                    figure.Note(at, span.root, 34, 47, end);
                    figure.Note(at + 48, span.fifth, 34, 47, end);
                }
            } else {
                if (downbeat) {
                    for (const int tone : chord) figure.Note(at, tone, 44, 94, end);
                } else {
                    figure.Note(at, span.third, 34, 47, end);
                    figure.Note(at + 48, TopTone(span), 34, 47, end);
                }
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
