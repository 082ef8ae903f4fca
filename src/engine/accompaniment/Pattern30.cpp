#include <array>

#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/accompaniment/Figure.h"

namespace tonkura {

// A 64-step sixteenth rhythm drawn once for the song and repeated through it: each step
// sounds or rests, and names a chord tone that it plays over whatever chord sounds then.
void PlayAccompaniment30(PatternContext& context) {
    constexpr int kSteps = 64;
    std::array<int, kSteps> tones{};  // -1 rest, else 0..3: root, third, fifth, top
    for (int& tone : tones) tone = context.Draw(1, 5) <= 2 ? -1 : context.Draw(0, 3);
    tones[0] = 0;  // the figure always starts on the root
    CFigure figure(context);
    ForEachSpan(context, [&](const ChordSpan& span, int64_t start, size_t) {
        const int64_t end = start + span.length;
        const int64_t first = (start + 23) / 24;
        for (int64_t step = first; step * 24 < end; ++step) {
            const int tone = tones[static_cast<size_t>(step % kSteps)];
            if (tone < 0) continue;
            constexpr char kLetters[4] = {'R', '3', '5', 'T'};
            figure.Note(step * 24, ToneOf(span, kLetters[tone]), 64, 15, end);
        }
    });
    figure.Write();
}

}  // namespace tonkura
