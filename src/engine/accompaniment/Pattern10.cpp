#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

// A sub-figure of the slow variant: per eighth of a half measure, 'C' the chord, 'B' the
// bass note, 'b' bass and chord together, '.' nothing.
constexpr std::array<const char*, 11> kSubFigures = {
    "b...", "b.C.", "B.C.", "b..C", "B.CC", "bC..", "B..C", "b.CC", "BCC.", "C.C.", "B.b.",
};

}  // namespace

// Block chords with the bass below. The busy variant strikes the chord on every beat with
// the bass on the strong ones; the slow variant (and the default density) draws one of
// eleven half-measure sub-figures for each chord; between them, chord and bass on every beat.
void PlayAccompaniment10(PatternContext& context) {
    const int d = context.density;
    const bool slow = d <= 80 || d == 100;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        auto chord = [&](int64_t at, int length) {
            for (const int tone : {span.third, span.fifth, TopTone(span)}) figure.Note(at, tone, 64, length, end);
        };
        const int bass = Shift(span.bass, 12);
        if (!slow) {
            for (int beat = 0; beat * 96 < span.length; ++beat) {
                chord(start + beat * 96, 48);
                if (d < 140 || beat % 2 == 0) figure.Note(start + beat * 96, bass, 70, 90, end);
            }
            return;
        }
        const char* sub = kSubFigures[static_cast<size_t>(context.Draw(0, 10))];
        for (int half = 0; half * 192 < span.length; ++half) {
            for (int e = 0; e < 4; ++e) {
                const int64_t at = start + half * 192 + e * 48;
                const char cell = sub[e];
                if (cell == 'C' || cell == 'b') chord(at, 48);
                if (cell == 'B' || cell == 'b') figure.Note(at, bass, 70, 90, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
