/*
 * Plays a kick, hat and snare groove over the chord markers, entry by entry. Triplet feel, time
 * class and density decide whether a step list from the knobs goes to PlayDrumSteps or a lighter
 * groove is written note by note. The tick position is a running sum of marker durations, so
 * entries lie end to end from tick 0.
 */
#include "engine/drums/DrumPatterns.h"

namespace tonkura {
namespace {

constexpr int kStraight[] = {5, 1, 4, 1};
// Triplet feel: a shuffled backbeat in 4/4 and a waltz in 3/4, on triplet eighths.
constexpr int kShuffle[] = {5, 1, 1, 1, 1, 1, 4, 1, 1, 1, 1, 15};
constexpr int kShuffleWaltz[] = {5, 1, 1, 4, 1, 1, 4, 1, 1};
constexpr int kFullFromDensity[] = {100};
constexpr int kLightHatVelocity[] = {80};
constexpr int kLightStrongVelocity[] = {64};
constexpr int kLightWeakVelocity[] = {48};
constexpr int kLightBackbeatVelocity[] = {70};
// PlayDrum1 looks its settings up by these strings, so a renamed entry must change there too.
constexpr KnobDeclaration kKnobs[] = {
    {"straight", 1, 48, kStraight},
    {"shuffle", 1, 48, kShuffle},
    {"shuffle_waltz", 1, 48, kShuffleWaltz},
    {"full_from_density", 0, 161, kFullFromDensity},
    {"light_hat_velocity", 1, 127, kLightHatVelocity},
    {"light_strong_velocity", 1, 127, kLightStrongVelocity},
    {"light_weak_velocity", 1, 127, kLightWeakVelocity},
    {"light_backbeat_velocity", 1, 127, kLightBackbeatVelocity},
};

}  // namespace

std::span<const KnobDeclaration> Drum1Knobs() { return kKnobs; }

// Kick and hat, hat, snare and hat, hat on eighths; at low density in 4/4 a lighter
// eighth-note groove with a side stick in the first half of the song and the snare after.
void PlayDrum1(PatternContext& context) {
    const CPatternKnobs& knobs = context.knobs;
    const int hatVelocity = knobs["light_hat_velocity"];
    const int backbeatVelocity = knobs["light_backbeat_velocity"];
    const auto markers = context.markers().Events();
    int64_t start = 0;
    for (size_t index = 0; index < markers.size(); ++index) {
        const int length = markers[index].duration;
        if (context.Triplet()) {
            if (context.TimeClass() == 1) {
                PlayDrumSteps(context, start, length, knobs.List("shuffle_waltz"), 32);
            } else {
                PlayDrumSteps(context, start, length, knobs.List("shuffle"), 32);
            }
        } else if (context.density >= knobs["full_from_density"] || context.TimeClass() == 1) {
            PlayDrumSteps(context, start, length, knobs.List("straight"), 48);
        } else {
            // The split counts entries, not ticks: of five, 0 to 2 take note 37, 3 and 4 take note
            // 38.
            const bool firstHalf = index <= markers.size() / 2;
            // j restarts with each entry, and a remainder under 48 ticks still gets a step: length
            // 100 plays at 0, 48 and 96.
            for (int j = 0; j * 48 < length; ++j) {
                const int64_t tick = start + int64_t{j} * 48;
                const int closing = j % 2 == 0 ? knobs["light_strong_velocity"] : knobs["light_weak_velocity"];
                // Of every eight steps, 0, 4 and 7 land here, 2 and 6 take the backbeat, and 1, 3
                // and 5 the hat alone; step 7 is odd, so its kick has the weak velocity.
                if (j % 4 == 0 || j % 8 == 7) {
                    context.out.NoteAt(tick, 42, hatVelocity, 1);
                    context.out.NoteAt(tick, 36, closing, 1);
                } else if (j % 4 == 2) {
                    context.out.NoteAt(tick, firstHalf ? 37 : 38, backbeatVelocity, 1);
                    context.out.NoteAt(tick, 36, closing, 1);
                } else {
                    context.out.NoteAt(tick, 42, closing, 1);
                }
            }
        }
        start += length;
    }
}

}  // namespace tonkura
