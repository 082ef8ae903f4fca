#include "engine/accompaniment/AccompanimentGrid16.h"

namespace tonkura {

// A syncopated 16-step figure (sixteenths, or triplet eighths with triplet feel) whose
// every hit draws its tone: the scale step above the root, the root or third, the fifth,
// or the extension.
void PlayAccompaniment56(PatternContext& context) {
    constexpr bool kHits[16] = {1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1};
    PlayDrawnGrid16(context, kHits, 64);
}

}  // namespace tonkura
