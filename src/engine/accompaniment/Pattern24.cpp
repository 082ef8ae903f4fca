#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

// The chord tone nearest to a pitch, the lower on a tie; 0 when there is none.
int NearestOfChord(const ChordSpan& span, int pitch) {
    const int up = NearestChordTone(span, pitch, 1);
    const int down = NearestChordTone(span, pitch, -1);
    if (up == 0) return down;
    if (down == 0) return up;
    return up - pitch < pitch - down ? up : down;
}

}  // namespace

// A shadow of the melody an octave down: on every eighth the melody's note, moved to the
// nearest chord tone (the fifth where the melody rests), soft and slightly uneven.
void PlayAccompaniment24(PatternContext& context) {
    CFigure figure(context);
    const CMelodyLine melodyLine(context.reference);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        for (int j = 0; j * 48 < span.length; ++j) {
            const int64_t at = start + j * 48;
            const int melody = melodyLine.At(at);
            const int note = melody > 24 ? NearestOfChord(span, melody - 12) : span.fifth;
            figure.Note(at, note, 44 - context.Draw(0, 10), 47, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
