#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

constexpr int kLevels[] = {52, 64, 76};
constexpr int kLength[] = {47};
constexpr int kTripletLength[] = {30};
constexpr KnobDeclaration kKnobs[] = {
    {"levels", 1, 127, kLevels},
    {"length", 1, 48, kLength},
    {"triplet_length", 1, 32, kTripletLength},
};

}  // namespace

std::span<const KnobDeclaration> Accompaniment9Knobs() { return kKnobs; }

// A broken chord rising over an octave and back on eighths (triplet eighths with triplet
// feel), each note's strength drawn from three levels so the line breathes.
void PlayAccompaniment9(PatternContext& context) {
    const bool triplet = context.Triplet();
    const int step = triplet ? 32 : 48;
    const std::span<const int> levels = context.knobs.List("levels");
    const int length = triplet ? context.knobs["triplet_length"] : context.knobs["length"];
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int straight[4] = {Shift(span.root, -12), Shift(span.fifth, -12), span.third, Shift(span.fifth, -12)};
        const int swung[3] = {Shift(span.root, -12), Shift(span.fifth, -12), span.third};
        for (int j = 0; j * step < span.length; ++j) {
            const int note = triplet ? swung[j % 3] : straight[j % 4];
            const int level = levels[static_cast<size_t>(context.Draw(0, static_cast<int>(levels.size()) - 1))];
            figure.Note(start + j * step, note, level, length, start + span.length);
        }
    });
    figure.Write();
}

}  // namespace tonkura
