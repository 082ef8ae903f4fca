#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Root, fifth, third and fifth on the sixteenths of a beat, some muted (velocity 0).
constexpr ChordHit kFirst[] = {
    {0, 'R', 0, 64, 22}, {24, '5', 0, 0, 22}, {48, '3', 0, 64, 22}, {72, '5', 0, 64, 22}};
constexpr ChordHit kSecond[] = {
    {0, 'R', 0, 64, 22}, {24, '5', 0, 64, 22}, {48, '3', 0, 0, 22}, {72, '5', 0, 64, 22}};
constexpr ChordHit kThird[] = {
    {0, 'R', 0, 64, 22}, {24, '5', 0, 0, 22}, {48, '3', 0, 0, 22}, {72, '5', 0, 64, 22}};
constexpr std::array<ChordGrid, 3> kSubFigures = {{{96, kFirst}, {96, kSecond}, {96, kThird}}};

}  // namespace

// Sixteenths on chord tones with an accent sub-figure drawn for each chord.
void PlayAccompaniment45(PatternContext& context) {
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        PlayChordGrid(figure, span, start, span.length, kSubFigures[static_cast<size_t>(context.Draw(0, 2))]);
    });
    figure.Write();
}

}  // namespace tonkura
