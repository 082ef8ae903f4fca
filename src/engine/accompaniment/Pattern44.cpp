#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// Drawn eighth-note figures: every measure draws which of its eight eighths sound and
// which chord tone each plays; the first eighth always sounds.
void PlayAccompaniment44(PatternContext& context) {
    const int measure = context.MeasureTicks();
    std::array<int, 8> figureTones{};
    int64_t drawnFor = -1;
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        for (int64_t tick = start; tick < end; tick += 48) {
            const int64_t bar = tick / measure;
            if (bar != drawnFor) {
                for (int& tone : figureTones) tone = context.Draw(1, 3) == 1 ? -1 : context.Draw(0, 3);
                figureTones[0] = 0;
                drawnFor = bar;
            }
            const int tone = figureTones[static_cast<size_t>((tick % measure) / 48 % 8)];
            if (tone < 0) continue;
            constexpr char kLetters[4] = {'R', '3', '5', 'T'};
            figure.Note(tick, ToneOf(span, kLetters[tone]), context.Draw(54, 74), 47, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
