#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

int64_t SongTicks(std::span<const ChordSpan> spans) {
    int64_t total = 0;
    for (const ChordSpan& span : spans) total += span.length;
    return total;
}

}  // namespace

// The bass note and the fifth alternating. Above density 100 by half measures: a long
// note and a short one in the first half of the song, three short ones in the second;
// otherwise pulses on the grid of pattern 1.
void PlayBass3(PatternContext& context) {
    const int64_t half = SongTicks(context.spans()) / 2;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int fifth = OrBass(BassFifth(span), span);
        const int64_t end = chordStart + span.length;
        if (context.density > 100) {
            int block = 0;
            for (int64_t tick = chordStart; tick < end; tick += 192, ++block) {
                const int note = block % 2 == 0 ? span.bass : fifth;
                const int64_t blockEnd = std::min(end, tick + 192);
                if (tick < half) {
                    BassNoteBefore(context, tick, note, 64, 136, blockEnd);
                    BassNoteBefore(context, tick + 144, note, 64, 40, blockEnd);
                } else {
                    BassNoteBefore(context, tick, note, 64, 40, blockEnd);
                    BassNoteBefore(context, tick + 48, note, 64, 88, blockEnd);
                    BassNoteBefore(context, tick + 144, note, 64, 40, blockEnd);
                }
            }
        } else {
            int spacing = 48;
            if (span.length % 96 == 0) spacing = (span.length / 96) % 2 == 0 ? 192 : 96;
            const int duration = spacing == 192 ? 188 : spacing == 96 ? 94 : 47;
            int pulse = 0;
            for (int64_t tick = chordStart; tick < end; tick += spacing, ++pulse) {
                BassNoteBefore(context, tick, pulse % 2 == 0 ? span.bass : fifth, 64, duration, end, 1);
            }
        }
        chordStart = end;
    }
}

}  // namespace tonkura
