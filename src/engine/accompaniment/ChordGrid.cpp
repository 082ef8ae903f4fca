/*
 * Plays a chord figure given as data: the grid's cycle restarts at each chord and repeats to its
 * end, with ChordHitNote turning each hit into a pitch. One PlayChordGrid fills a figure the
 * caller owns and writes; the other covers the song and writes its own.
 */
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {

int ChordHitNote(const ChordSpan& span, const ChordHit& hit) {
    int note = 0;
    switch (hit.tone) {
        case '6': note = Shift(span.fifth, 2); break;
        case '9': note = Shift(span.root, 2); break;
        default: note = ToneOf(span, hit.tone); break;
    }
    note = Shift(note, hit.shift);
    const bool fitted = hit.tone == '6' || hit.tone == '9';
    // '6' and '9' are a fixed step of 2 above the fifth or root, so they may fit the chord badly:
    // a fifth of 55 gives 57, refitted only if its weight is below 5.
    if (fitted && note != 0 && WeightAt(span, note) < 5) note = FitToWeight(span, note, 5);
    return note;
}

void PlayChordGrid(CFigure& figure, const ChordSpan& span, int64_t start, int length, const ChordGrid& grid) {
    if (grid.cycleTicks <= 0) return;
    const int64_t end = start + length;
    for (int64_t cycle = start; cycle < end; cycle += grid.cycleTicks) {
        for (const ChordHit& hit : grid.hits) {
            figure.Note(cycle + hit.at, ChordHitNote(span, hit), hit.velocity, hit.length, end);
        }
    }
}

void PlayChordGrid(PatternContext& context, const ChordGrid& grid) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        PlayChordGrid(figure, span, start, span.length, grid);
    });
    figure.Write();
}

}  // namespace tonkura
