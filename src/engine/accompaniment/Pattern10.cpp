#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Chord strokes (third, fifth, top) and the bass note (an octave up) as half-measure
// sub-figures on the eighths.
#define CHORD(at) {at, '3', 0, 64, 48}, {at, '5', 0, 64, 48}, {at, 'T', 0, 64, 48}
#define BASS(at) {at, 'B', 12, 70, 90}

constexpr ChordHit kFigure0[] = {BASS(0), CHORD(0)};
constexpr ChordHit kFigure1[] = {BASS(0), CHORD(0), CHORD(96)};
constexpr ChordHit kFigure2[] = {BASS(0), CHORD(96)};
constexpr ChordHit kFigure3[] = {BASS(0), CHORD(0), CHORD(144)};
constexpr ChordHit kFigure4[] = {BASS(0), CHORD(96), CHORD(144)};
constexpr ChordHit kFigure5[] = {BASS(0), CHORD(0), CHORD(48)};
constexpr ChordHit kFigure6[] = {BASS(0), CHORD(144)};
constexpr ChordHit kFigure7[] = {BASS(0), CHORD(0), CHORD(96), CHORD(144)};
constexpr ChordHit kFigure8[] = {BASS(0), CHORD(48), CHORD(96)};
constexpr ChordHit kFigure9[] = {CHORD(0), CHORD(96)};
constexpr ChordHit kFigure10[] = {BASS(0), BASS(96), CHORD(96)};
// The busy figures: the chord on every beat, the bass on all of them or the strong ones.
constexpr ChordHit kEveryBeat[] = {BASS(0), CHORD(0), BASS(96), CHORD(96)};
constexpr ChordHit kStrongBeats[] = {BASS(0), CHORD(0), CHORD(96)};

#undef CHORD
#undef BASS

constexpr std::array<ChordGrid, 11> kSubFigures = {{
    {192, kFigure0}, {192, kFigure1}, {192, kFigure2}, {192, kFigure3}, {192, kFigure4},  {192, kFigure5},
    {192, kFigure6}, {192, kFigure7}, {192, kFigure8}, {192, kFigure9}, {192, kFigure10},
}};

}  // namespace

// Block chords with the bass below. The slow variant (and the default density) draws one
// of eleven half-measure sub-figures for each chord; the others strike every beat, the
// busiest with the bass on the strong beats only.
void PlayAccompaniment10(PatternContext& context) {
    const int d = context.density;
    if (d > 80 && d != 100) {
        PlayChordGrid(context, {192, d >= 140 ? std::span<const ChordHit>(kStrongBeats) : kEveryBeat});
        return;
    }
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        PlayChordGrid(figure, span, start, span.length, kSubFigures[static_cast<size_t>(context.Draw(0, 10))]);
    });
    figure.Write();
}

}  // namespace tonkura
