#include <array>
#include <iterator>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Grace notes on the third, fifth and high root 2 ticks apart (8, 6 and 4 long) leading
// into the chord on the beat's second triplet.
constexpr ChordHit kGraces[] = {
    {0, '3', 0, 64, 8},   {2, '5', 0, 64, 6},   {4, 'R', 12, 64, 4},
    {32, '3', 0, 64, 60}, {32, '5', 0, 64, 60}, {32, 'R', 12, 64, 60},
};

constexpr int kGraceVelocity[] = {64};
constexpr int kChordVelocity[] = {64};
constexpr int kTripletChordLength[] = {60};
constexpr int kHalfVelocity[] = {64};
constexpr int kHalfLength[] = {180};
constexpr KnobDeclaration kKnobs[] = {
    {"grace_velocity", 1, 127, kGraceVelocity},
    {"chord_velocity", 1, 127, kChordVelocity},
    {"chord_length", 1, 96, kTripletChordLength},
    {"half_velocity", 1, 127, kHalfVelocity},
    {"half_length", 1, 192, kHalfLength},
};

}  // namespace

std::span<const KnobDeclaration> Accompaniment21Knobs() { return kKnobs; }

// With triplet feel chords reached through grace notes on every beat. Straight: the chord
// on the half measures, its top scooped up from below.
void PlayAccompaniment21(PatternContext& context) {
    if (context.Triplet()) {
        std::array<ChordHit, std::size(kGraces)> graces{};
        for (size_t i = 0; i < graces.size(); ++i) {
            graces[i] = kGraces[i];
            const bool chord = graces[i].at == 32;
            graces[i].velocity = static_cast<uint8_t>(context.knobs[chord ? "chord_velocity" : "grace_velocity"]);
            if (chord) graces[i].length = static_cast<int16_t>(context.knobs["chord_length"]);
        }
        PlayChordGrid(context, {96, graces});
        return;
    }
    const int velocity = context.knobs["half_velocity"];
    const int length = context.knobs["half_length"];
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int half = 0; half * 192 < span.length; ++half) {
            const int64_t at = start + half * 192;
            figure.Note(at, span.third, velocity, length, end);
            figure.Note(at, span.fifth, velocity, length, end);
            figure.Scooped(at, Shift(span.root, 12), velocity, length, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
