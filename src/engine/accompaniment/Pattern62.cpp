#include <vector>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

// A stroke of a one-measure comping figure: where it falls and how long it rings.
struct Stroke {
    int at;
    int length;
};

// The pitch class of `note` folded into [low, low + 12).
int Fold(int note, int low) {
    if (note <= 0) return 0;
    while (note >= low + 12) note -= 12;
    while (note < low) note += 12;
    return note;
}

// Plays the strokes of each measure's figure (chosen by the measure's number) over the
// chord sounding at each stroke, cut at that chord's end.
template <typename FigureOf, typename VoicingOf>
void PlayByMeasure(PatternContext& context, FigureOf figureOf, VoicingOf voicingOf) {
    CFigure figure(context);
    std::vector<std::pair<int64_t, const ChordSpan*>> starts;
    int64_t songTicks = 0;
    for (const ChordSpan& span : context.spans()) {
        starts.emplace_back(songTicks, &span);
        songTicks += span.length;
    }
    const int measure = context.MeasureTicks();
    size_t current = 0;
    for (int64_t bar = 0; bar < songTicks; bar += measure) {
        for (const Stroke& stroke : figureOf(bar / measure)) {
            const int64_t tick = bar + stroke.at;
            if (tick >= songTicks) break;
            while (current + 1 < starts.size() && starts[current + 1].first <= tick) ++current;
            const ChordSpan& span = *starts[current].second;
            const int64_t until = starts[current].first + span.length;
            for (const auto& [note, velocity] : voicingOf(span)) figure.Note(tick, note, velocity, stroke.length, until);
        }
    }
    figure.Write();
}

}  // namespace

// Jazz comping: shells (third and seventh, the fifth on a triad) on and off the beat, a
// Charleston figure (one, the and of two held) and its answer (the and of one, the and of
// three) in turn; in three-four, one and the and of two, then two and three.
void PlayAccompaniment62(PatternContext& context) {
    const int swing = context.Triplet() ? 64 : 48;
    const bool three = context.TimeClass() == 1;
    const std::vector<Stroke> charleston = {{0, 40}, {96 + swing, 120}};
    const std::vector<Stroke> answer = three ? std::vector<Stroke>{{96, 40}, {192, 60}}
                                             : std::vector<Stroke>{{swing, 60}, {192 + swing, 100}};
    PlayByMeasure(
        context, [&](int64_t bar) -> const std::vector<Stroke>& { return bar % 2 == 0 ? charleston : answer; },
        [](const ChordSpan& span) {
            const int seventh = span.extension != 0 ? span.extension : span.fifth;
            return std::vector<std::pair<int, int>>{{Fold(span.third, 52), 70}, {Fold(seventh, 56), 66}};
        });
}

// The after-beat chord ("pah"): third, fifth and root on two and three in three-four,
// on two and four in four-four; the bass plays the beat.
void PlayAccompaniment63(PatternContext& context) {
    const std::vector<Stroke> afterBeats = context.TimeClass() == 1 ? std::vector<Stroke>{{96, 56}, {192, 56}}
                                                                    : std::vector<Stroke>{{96, 56}, {288, 56}};
    PlayByMeasure(
        context, [&](int64_t) -> const std::vector<Stroke>& { return afterBeats; },
        [](const ChordSpan& span) {
            return std::vector<std::pair<int, int>>{
                {Fold(span.third, 55), 72}, {Fold(span.fifth, 55), 68}, {Fold(span.root, 60), 68}};
        });
}

}  // namespace tonkura
