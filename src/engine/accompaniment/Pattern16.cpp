#include <algorithm>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

constexpr int kRootVelocity[] = {60, 76};
constexpr int kRootLength[] = {88};
constexpr int kVelocity[] = {48, 68};
constexpr int kLength[] = {92, 140};
constexpr KnobDeclaration kKnobs[] = {
    {"root_velocity", 1, 127, kRootVelocity},
    {"root_length", 1, 384, kRootLength},
    {"velocity", 1, 127, kVelocity},
    {"length", 1, 384, kLength},
};

// A value drawn between a knob's two ends, whichever way round they are written.
int DrawBetween(PatternContext& context, std::span<const int> ends) {
    return context.Draw(std::min(ends[0], ends[1]), std::max(ends[0], ends[1]));
}

}  // namespace

std::span<const KnobDeclaration> Accompaniment16Knobs() { return kKnobs; }

// A low stride: the root two octaves down on the chord's first beat, then the third and
// the extension an octave down in turn on the following beats, each held a drawn length
// and struck with a drawn strength.
void PlayAccompaniment16(PatternContext& context) {
    const std::span<const int> rootVelocity = context.knobs.List("root_velocity");
    const int rootLength = context.knobs["root_length"];
    const std::span<const int> velocity = context.knobs.List("velocity");
    const std::span<const int> length = context.knobs.List("length");
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int upper = span.extension != 0 ? span.extension : span.fifth;
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            const int64_t at = start + beat * 96;
            if (beat == 0) {
                figure.Note(at, Shift(span.root, -24), DrawBetween(context, rootVelocity), rootLength, end);
            } else {
                const int note = Shift(beat % 2 == 1 ? span.third : upper, -12);
                figure.Note(at, note, DrawBetween(context, velocity), DrawBetween(context, length), end);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
