/*
 * Plays broken chords whose shape is drawn at random for each chord, from three tables with
 * triplet feel or four without, and gathers the notes of all chords in one figure before writing
 * it.
 */
#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Beat-long sub-figures.
constexpr ChordHit kClimb[] = {{0, 'R', 0, 64, 22}, {24, '3', 0, 64, 22}, {48, '5', 0, 64, 22}};
constexpr ChordHit kRootFifth[] = {{0, 'R', 0, 64, 22}, {48, '5', 0, 64, 22}};
constexpr ChordHit kThirdTop[] = {{0, '3', 0, 64, 46}, {48, 'T', 0, 64, 46}};
constexpr ChordHit kRocking[] = {{0, 'R', 0, 64, 22}, {24, '3', 0, 64, 22}, {48, '5', 0, 64, 22}, {72, '3', 0, 64, 22}};
constexpr ChordHit kTripletClimb[] = {{0, 'R', 0, 64, 30}, {32, '3', 0, 64, 30}, {64, '5', 0, 64, 30}};
// The middle triplet stays silent: the root ends at tick 30 and the fifth enters at 64.
constexpr ChordHit kTripletRootFifth[] = {{0, 'R', 0, 64, 30}, {64, '5', 0, 64, 30}};
constexpr ChordHit kTripletThird[] = {{0, '3', 0, 64, 30}, {32, 'T', 0, 64, 30}, {64, '3', 0, 64, 30}};

constexpr std::array<ChordGrid, 4> kStraight = {{{96, kClimb}, {96, kRootFifth}, {96, kThirdTop}, {96, kRocking}}};
constexpr std::array<ChordGrid, 3> kTriplet = {{{96, kTripletClimb}, {96, kTripletRootFifth}, {96, kTripletThird}}};

}  // namespace

// Each chord draws one beat-long sub-figure and repeats it on every beat.
void PlayAccompaniment19(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        // Both ends of a draw are included, so the upper bound must stay the table's last index: 2
        // for three shapes, 3 for four. A shape added without raising it is never drawn.
        const ChordGrid& grid = triplet ? kTriplet[static_cast<size_t>(context.Draw(0, 2))]
                                        : kStraight[static_cast<size_t>(context.Draw(0, 3))];
        PlayChordGrid(figure, span, start, span.length, grid);
    });
    figure.Write();
}

}  // namespace tonkura
