#include "engine/accompaniment/AccompanimentGrid16.h"

namespace tonkura {

// Accents on a 16-step grid at full strength (velocity 127): the three-three-two push of
// a dance stab, each hit drawing its tone as the syncopated figure does.
void PlayAccompaniment57(PatternContext& context) {
    constexpr bool kHits[16] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0};
    PlayDrawnGrid16(context, kHits, 127);
}

}  // namespace tonkura
