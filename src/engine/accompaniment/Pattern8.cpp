#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

#define CHORD(at, velocity, length) \
    {at, '3', 0, velocity, length}, {at, '5', 0, velocity, length}, { at, 'T', 0, velocity, length }

// Sparse: an accented chord (velocity 44) on the first beat, soft single fills (34).
constexpr ChordHit kSparse[] = {CHORD(0, 44, 94), {144, '5', 0, 34, 47}, {240, 'T', 0, 34, 47}, {336, '3', 0, 34, 47}};
// Light: chords on alternate beats, root and fifth broken on the others.
constexpr ChordHit kAlternate[] = {CHORD(0, 44, 94),   {96, 'R', 0, 34, 47},  {144, '5', 0, 34, 47},
                                   CHORD(192, 38, 94), {288, 'R', 0, 34, 47}, {336, '5', 0, 34, 47}};
// Default: the accented chord, then third and top on the eighths of each beat after it.
constexpr ChordHit kFills[] = {CHORD(0, 44, 94),     {96, '3', 0, 34, 47},  {144, 'T', 0, 34, 47},
                               {192, '3', 0, 34, 47}, {240, 'T', 0, 34, 47}, {288, '3', 0, 34, 47},
                               {336, 'T', 0, 34, 47}};
// Busy: a chord on every beat answered by its copy an octave up on the off-beat.
constexpr ChordHit kCopies[] = {
    CHORD(0, 44, 47), {48, '3', 12, 34, 40}, {48, '5', 12, 34, 40}, {48, 'T', 12, 34, 40},
    CHORD(96, 40, 47), {144, '3', 12, 34, 40}, {144, '5', 12, 34, 40}, {144, 'T', 12, 34, 40},
};

#undef CHORD

}  // namespace

// Beat-long figures around an accented first beat, by density.
void PlayAccompaniment8(PatternContext& context) {
    const int d = context.density;
    if (d > 100) PlayChordGrid(context, {192, kCopies});
    else if (d <= 60) PlayChordGrid(context, {384, kSparse});
    else if (d <= 80) PlayChordGrid(context, {384, kAlternate});
    else PlayChordGrid(context, {384, kFills});
}

}  // namespace tonkura
