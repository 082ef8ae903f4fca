#include <array>

#include "engine/EngineErrors.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/ChordGrid.h"

namespace tonkura {
namespace {

// Triplet eighths up the chord from the low root.
constexpr ChordHit kTriplet[] = {{0, 'R', -12, 64, 30}, {32, '3', 0, 64, 30}, {64, '5', 0, 64, 30}};
// 3/4: a waltz line of six eighths a measure.
constexpr ChordHit kWaltz[] = {
    {0, 'R', -12, 64, 47}, {48, '5', 0, 64, 47},  {96, 'T', 0, 64, 47},
    {144, '3', 0, 64, 47}, {192, '5', 0, 64, 47}, {240, '3', 0, 64, 47},
};

constexpr int kVelocity[] = {64};
constexpr int kAnswerVelocity[] = {56};
constexpr int kLength[] = {47};
constexpr int kTripletLength[] = {30};
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"answer_velocity", 1, 127, kAnswerVelocity},
    {"length", 1, 48, kLength},
    {"triplet_length", 1, 32, kTripletLength},
};

// A figure's hits with the knobs' strength and length.
template <size_t N>
std::array<ChordHit, N> Tuned(const ChordHit (&hits)[N], int velocity, int length) {
    std::array<ChordHit, N> tuned{};
    for (size_t i = 0; i < N; ++i) {
        tuned[i] = hits[i];
        tuned[i].velocity = static_cast<uint8_t>(velocity);
        tuned[i].length = static_cast<int16_t>(length);
    }
    return tuned;
}

}  // namespace

std::span<const KnobDeclaration> Accompaniment13Knobs() { return kKnobs; }

// Picked arpeggios: triplet eighths with triplet feel; in 3/4 a waltz line; in 4/4 eighths
// that answer the low root and fifth with drawn chord tones.
void PlayAccompaniment13(PatternContext& context) {
    const int velocity = context.knobs["velocity"];
    const int length = context.knobs["length"];
    if (context.Triplet()) {
        const auto triplet = Tuned(kTriplet, velocity, context.knobs["triplet_length"]);
        PlayChordGrid(context, {96, triplet});
        return;
    }
    int timeClass = context.TimeClass();
    if (timeClass != 0 && timeClass != 1) {
        context.Report(engine_error::kImpossibleMeter);
        timeClass = 0;
    }
    if (timeClass == 1) {
        const auto waltz = Tuned(kWaltz, velocity, length);
        PlayChordGrid(context, {288, waltz});
        return;
    }
    const int answerVelocity = context.knobs["answer_velocity"];
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int j = 0; j * 48 < span.length; ++j) {
            if (j % 2 == 0) {
                figure.Note(start + j * 48, j % 4 == 0 ? Shift(span.root, -12) : Shift(span.fifth, -12), velocity, length, end);
            } else {
                constexpr char kUpper[3] = {'3', '5', 'T'};
                figure.Note(start + j * 48, ToneOf(span, kUpper[context.Draw(0, 2)]), answerVelocity, length, end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
