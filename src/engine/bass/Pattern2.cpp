#include "engine/bass/BassPatterns.h"

namespace tonkura {
namespace {

constexpr int kVelocity[] = {64};
constexpr int kPieceTicks[] = {192};
constexpr int kPieceLength[] = {189};
constexpr KnobDeclaration kKnobs[] = {
    {"velocity", 1, 127, kVelocity},
    {"piece_ticks", 24, 768, kPieceTicks},
    {"piece_length", 1, 768, kPieceLength},
};

}  // namespace

std::span<const KnobDeclaration> Bass2Knobs() { return kKnobs; }

// A pedal: the first chord's bass note in pieces of piece_ticks through the whole song,
// whatever the harmony does; the last piece of each chord is held to the chord's end.
void PlayBass2(PatternContext& context) {
    const int velocity = context.knobs["velocity"];
    const int piece = context.knobs["piece_ticks"];
    const int pieceLength = context.knobs["piece_length"];
    int pedal = 0;
    for (const ChordSpan& span : context.spans()) {
        if (span.bass != 0) {
            pedal = span.bass;
            break;
        }
    }
    if (pedal == 0) return;
    int64_t chordStart = 0;
    for (const ChordSpan& span : context.spans()) {
        const int64_t end = chordStart + span.length;
        for (int64_t tick = chordStart; tick < end; tick += piece) {
            const bool last = tick + piece >= end;
            BassNoteBefore(context, tick, pedal, velocity, last ? static_cast<int>(end - tick) : pieceLength, end);
        }
        chordStart = end;
    }
}

}  // namespace tonkura
