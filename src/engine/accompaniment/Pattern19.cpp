#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {
namespace {

// A beat-long sub-figure: per sub-step a tone letter (or '.'), and the sub-step length.
struct SubFigure {
    const char* tones;
    int stepTicks;
};

constexpr std::array<SubFigure, 4> kStraight = {{
    {"R35.", 24},   // a quick climb
    {"R.5.", 24},   // root and fifth on the eighths
    {"3T", 48},     // third and top
    {"R353", 24},   // a rocking figure
}};
constexpr std::array<SubFigure, 3> kTriplet = {{
    {"R35", 32},
    {"R.5", 32},
    {"3T3", 32},
}};

}  // namespace

// Each chord draws one beat-long sub-figure and repeats it on every beat.
void PlayAccompaniment19(PatternContext& context) {
    const bool triplet = context.Triplet();
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const SubFigure sub = triplet ? kTriplet[static_cast<size_t>(context.Draw(0, 2))]
                                      : kStraight[static_cast<size_t>(context.Draw(0, 3))];
        const int count = 96 / sub.stepTicks;
        for (int beat = 0; beat * 96 < span.length; ++beat) {
            for (int k = 0; k < count; ++k) {
                figure.Note(start + beat * 96 + k * sub.stepTicks, ToneOf(span, sub.tones[k]), 64, sub.stepTicks - 2,
                            start + span.length);
            }
        }
    });
    figure.Write();
}

}  // namespace tonkura
