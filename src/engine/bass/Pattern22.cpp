#include <array>

#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

// Onsets within a half measure, in sixteenths; the list ends at 8.
constexpr std::array<std::array<int, 6>, 4> kRhythms = {{
    {0, 3, 6, 8, 8, 8},
    {0, 2, 3, 6, 8, 8},
    {0, 3, 4, 6, 7, 8},
    {0, 4, 6, 8, 8, 8},
}};

}  // namespace

// A syncopated riff drawn anew each half measure: a rhythm from a small table, the bass
// note on the chord's first onset, then the bass note, the fifth, the octave or a scale
// step down that fits the chord well.
void PlayBass22(PatternContext& context) {
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        int note = span.bass;
        for (int64_t block = chordStart; block < end; block += 192) {
            const auto& rhythm = kRhythms[static_cast<size_t>(context.Draw(1, 4) - 1)];
            for (size_t i = 0; rhythm[i] < 8; ++i) {
                const int64_t tick = block + rhythm[i] * 24;
                if (tick != chordStart) {
                    switch (context.Draw(1, 4)) {
                        case 1: note = span.bass; break;
                        case 2: note = OrBass(BassFifth(span), span); break;
                        case 3: note = Octave(span.bass); break;
                        default: note = StepToWeightInRange(span, note - 1, -1, 8, 28, 60); break;
                    }
                }
                const int64_t next = block + rhythm[i + 1] * 24;
                BassNoteBefore(context, tick, note, tick == chordStart ? 84 : 64 + context.Draw(0, 10),
                               static_cast<int>(next - tick) - 3, end, 1);
            }
        }
        chordStart = end;
    }
}

}  // namespace tonkura
