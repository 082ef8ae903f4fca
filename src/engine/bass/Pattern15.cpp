/*
 * Lays a repeating two-note figure over the song's chords. One set of timings, straight or
 * triplet, is read from the knobs before the loop and serves every chord. chordStart then adds up
 * the span lengths, so both branches must advance it or the later chords would start early.
 */
#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kVelocity[] = {64};
constexpr int kEchoVelocity[] = {64};
// With these defaults a beat sounds over ticks 0 to 62 and 72 to 86, leaving a gap before the echo
// and another before the next beat.
constexpr int kLongLength[] = {62};
constexpr int kEchoAt[] = {72};
constexpr int kEchoLength[] = {14};
// The triplet echo starts earlier, at 64, two thirds of the beat, but lasts 22, so it too ends at
// 86.
constexpr int kTripletLongLength[] = {54};
constexpr int kTripletEchoAt[] = {64};
constexpr int kTripletEchoLength[] = {22};
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"echo_velocity", 1, 127, kEchoVelocity},
    {"long_length", 1, 96, kLongLength},
    {"echo_at", 1, 95, kEchoAt},
    {"echo_length", 1, 96, kEchoLength},
    {"triplet_long_length", 1, 96, kTripletLongLength},
    {"triplet_echo_at", 1, 95, kTripletEchoAt},
    {"triplet_echo_length", 1, 96, kTripletEchoLength},
};

}  // namespace

std::span<const KnobDeclaration> Bass15Knobs() { return kKnobs; }

// Two notes a beat, a long one and a short echo: the bass note, the fifth on the even
// beats (2, 4, ...). A chord that is not whole beats holds its bass note.
void PlayBass15(PatternContext& context) {
    const bool triplet = context.Triplet();
    const CPatternKnobs& knobs = context.knobs;
    const int longLength = triplet ? knobs["triplet_long_length"] : knobs["long_length"];
    const int echoAt = triplet ? knobs["triplet_echo_at"] : knobs["echo_at"];
    const int echoLength = triplet ? knobs["triplet_echo_length"] : knobs["echo_length"];
    const int velocity = knobs["velocity"];
    const int echoVelocity = knobs["echo_velocity"];
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        // A 144-tick chord, for example, asks for a single note of 138 ticks.
        if (span.length % 96 != 0) {
            BassNoteBefore(context, chordStart, span.bass, velocity, span.length - 6, end, 1);
            chordStart = end;
            continue;
        }
        const int fifth = OrBass(BassFifth(span), span);
        for (int beat = 0; beat < span.length / 96; ++beat) {
            const int64_t tick = chordStart + int64_t{beat} * 96;
            // beat counts from 0 within the chord, so a 288-tick chord plays bass, fifth, bass and
            // the next chord starts on its bass note again.
            const int note = beat % 2 == 1 ? fifth : span.bass;
            context.out.NoteAt(tick, note, velocity, longLength);
            context.out.NoteAt(tick + echoAt, note, echoVelocity, echoLength);
        }
        chordStart = end;
    }
}

}  // namespace tonkura
