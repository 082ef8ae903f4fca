#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kVelocity[] = {64};
constexpr int kLength[] = {30};
constexpr int kPickupLength[] = {15};
constexpr int kTripletPickupLengths[] = {20, 10};
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"length", 1, 96, kLength},
    {"pickup_length", 1, 48, kPickupLength},
    {"triplet_pickup_lengths", 1, 64, kTripletPickupLengths},
};

}  // namespace

std::span<const KnobDeclaration> Bass12Knobs() { return kKnobs; }

// Short notes a beat: bass, third and fifth on three beats, then a pickup on the fourth
// (the third, and the bass note on its off-beat). A chord that is not whole beats holds
// its bass note.
void PlayBass12(PatternContext& context) {
    const bool triplet = context.Triplet();
    const int velocity = context.knobs["velocity"];
    const int length = context.knobs["length"];
    const std::span<const int> tripletPickup = context.knobs.List("triplet_pickup_lengths");
    const int pickupLength = triplet ? tripletPickup[0] : context.knobs["pickup_length"];
    const int offBeatLength = triplet ? tripletPickup[1] : context.knobs["pickup_length"];
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        if (span.length % 96 != 0) {
            BassNoteBefore(context, chordStart, span.bass, velocity, span.length - 6, end, 1);
            chordStart = end;
            continue;
        }
        const int third = OrBass(BassThird(span), span);
        const int tones[3] = {span.bass, third, OrBass(BassFifth(span), span)};
        for (int beat = 0; beat < span.length / 96; ++beat) {
            const int64_t tick = chordStart + int64_t{beat} * 96;
            if (beat % 4 == 3) {
                context.out.NoteAt(tick, third, velocity, pickupLength);
                context.out.NoteAt(tick + (triplet ? 64 : 48), span.bass, velocity, offBeatLength);
            } else {
                context.out.NoteAt(tick, tones[beat % 4], velocity, length);
            }
        }
        chordStart = end;
    }
}

}  // namespace tonkura
