#include "engine/accompaniment/AccompanimentPatterns.h"

namespace tonkura {

// A silent figure: rests of drawn lengths through the song, so the part keeps its place
// on the channel without sounding.
void PlayAccompaniment18(PatternContext& context) {
    int64_t songEnd = 0;
    for (const ChordSpan& span : context.spans()) songEnd += span.length;
    int64_t tick = 0;
    while (tick < songEnd) {
        const int length = 48 * context.Draw(1, 4);
        context.out.SilenceAt(tick, length);
        tick += length;
    }
}

}  // namespace tonkura
