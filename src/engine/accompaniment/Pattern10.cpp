#include <array>
#include <vector>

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

constexpr int kChordVelocity[] = {64};
constexpr int kChordLength[] = {48};
constexpr int kBassVelocity[] = {70};
constexpr int kBassLength[] = {90};
constexpr int kBusyAboveDensity[] = {80};
constexpr int kStrongBeatsFromDensity[] = {140};
constexpr KnobDeclaration kKnobs[] = {
    {"chord_velocity", 1, 127, kChordVelocity},
    {"chord_length", 1, 192, kChordLength},
    {"bass_velocity", 1, 127, kBassVelocity},
    {"bass_length", 1, 192, kBassLength},
    {"busy_above_density", 0, 160, kBusyAboveDensity},
    {"strong_beats_from_density", 0, 161, kStrongBeatsFromDensity},
};

// A figure with the chord's and the bass's strength and length from the knobs.
std::vector<ChordHit> Tuned(std::span<const ChordHit> hits, const CPatternKnobs& knobs) {
    std::vector<ChordHit> tuned(hits.begin(), hits.end());
    for (ChordHit& hit : tuned) {
        const bool bass = hit.tone == 'B';
        hit.velocity = static_cast<uint8_t>(knobs[bass ? "bass_velocity" : "chord_velocity"]);
        hit.length = static_cast<int16_t>(knobs[bass ? "bass_length" : "chord_length"]);
    }
    return tuned;
}

constexpr std::array<ChordGrid, 11> kSubFigures = {{
    {192, kFigure0}, {192, kFigure1}, {192, kFigure2}, {192, kFigure3}, {192, kFigure4},  {192, kFigure5},
    {192, kFigure6}, {192, kFigure7}, {192, kFigure8}, {192, kFigure9}, {192, kFigure10},
}};

}  // namespace

std::span<const KnobDeclaration> Accompaniment10Knobs() { return kKnobs; }

// Block chords with the bass below. The slow variant (and the default density) draws one
// of eleven half-measure sub-figures for each chord; the others strike every beat, the
// busiest with the bass on the strong beats only.
void PlayAccompaniment10(PatternContext& context) {
    const int d = context.density;
    // 100 is the default density: it keeps the drawn sub-figures.
    if (d > context.knobs["busy_above_density"] && d != 100) {
        const std::vector<ChordHit> busy =
            Tuned(d >= context.knobs["strong_beats_from_density"] ? std::span<const ChordHit>(kStrongBeats) : kEveryBeat,
                  context.knobs);
        PlayChordGrid(context, {192, busy});
        return;
    }
    std::array<std::vector<ChordHit>, kSubFigures.size()> subFigures;
    for (size_t i = 0; i < subFigures.size(); ++i) subFigures[i] = Tuned(kSubFigures[i].hits, context.knobs);
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const auto drawn = static_cast<size_t>(context.Draw(0, 10));
        PlayChordGrid(figure, span, start, span.length, {kSubFigures[drawn].cycleTicks, subFigures[drawn]});
    });
    figure.Write();
}

}  // namespace tonkura
