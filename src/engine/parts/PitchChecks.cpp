/*
 * Adjusts a proposed pitch to the chord, the range and the pitch before it. Each step takes a
 * pitch and returns one, with 0 meaning a rest that none of them turns back into a note. They read
 * the note's length, position and predecessor from the shared voice, so those must be set before
 * the call.
 */
#include "engine/parts/PitchChecks.h"

#include <algorithm>
#include <cstdlib>

namespace tonkura {
namespace {

constexpr int kSearchAttempts = 800;
constexpr int kLongestLeap = 23;
constexpr int kSmallStepBound = 64;

// The second modulo keeps negative input in 0..11: -1 gives 11.
int PitchClassOf(int pitch) { return ((pitch % 12) + 12) % 12; }

// Two 24-tick notes in a row may be as loose as the consonance allows, while other notes need at
// least 4: a consonance of 2 draws from 2..9 or from 4..9.
int SearchThreshold(PartVoice& voice) {
    const int consonance = std::min(voice.settings.consonance, 9);
    if (voice.length == 24 && voice.previousLength == 24) return voice.Draw(consonance, 9);
    if (voice.settings.consonance < 4) return voice.Draw(4, 9);
    return voice.Draw(consonance, 9);
}

}  // namespace

int WeightSearch(PartVoice& voice, int pitch) {
    if (pitch <= 0) return 0;
    const int previous = voice.previous;
    const int lowest = voice.settings.lowest;
    const int highest = voice.settings.highest;
    int threshold = SearchThreshold(voice);
    if (pitch == previous) {
        // A repeated quarter after a flagged note sounds stuck: let it breathe instead.
        if (voice.length == 96 && voice.previousLength > 0 && voice.previousLength < 96) return 0;
        threshold = std::min(threshold + 1, 9);
    }
    // The search goes on in the direction the line was already moving, and downward for a repeated
    // pitch.
    const int direction = previous < pitch ? 1 : -1;
    int n = pitch;
    for (int attempt = 1; attempt <= kSearchAttempts; ++attempt) {
        const bool leapOk = previous == 0 || std::abs(n - previous) <= kLongestLeap;
        if (n > 0 && n < 128 && leapOk && voice.Weight(n) >= threshold) return n;
        // The demand drops faster each time, by 1, 2, 3 and 4: a 9 becomes 8, 6, 3 and then -1
        // after 400 attempts, when any weight of 0 or more will do.
        if (attempt % 100 == 0) threshold -= attempt / 100;
        if (previous == 0) {
            n = voice.Draw(lowest, highest);
            continue;
        }
        n += direction;
        // Past 23 semitones the walk restarts beside the previous pitch: going up from 60, it
        // turns back to 61 at 84.
        if (std::abs(n - previous) > kLongestLeap) n = previous + direction;
        if (n >= highest) {
            // With a highest note of 80, reaching 80 leads to 69, so an upward walk circles
            // through 69 to 79.
            n -= 11;
        } else if (n <= lowest) {
            n += 11;
        }
    }
    return 0;
}

int FoldIntoRange(PartVoice& voice, int pitch) {
    if (pitch <= 0) return pitch;
    const int lowest = voice.settings.lowest;
    const int highest = voice.settings.highest;
    if (highest - lowest > 19) {
        // Rounds up to whole octaves, which keeps the note's name: with a lowest note of 50, 45
        // becomes 57 and 38 becomes 50. The width tested above leaves room for the landing.
        if (pitch < lowest) pitch += (lowest - pitch + 11) / 12 * 12;
        if (pitch > highest) pitch -= (pitch - highest + 11) / 12 * 12;
        return pitch;
    }
    // Far outside: octaves first, then the small steps that keep a narrow line moving.
    if (pitch < lowest - 12) pitch += (lowest - pitch) / 12 * 12;
    if (pitch > highest + 12) pitch -= (pitch - highest) / 12 * 12;
    // In a range of a few semitones a step of 3 can jump from one side to the other, so the count
    // bounds the loop and the clamp settles what is left.
    for (int guard = 0; guard < kSmallStepBound && !voice.InRange(pitch); ++guard) {
        pitch += pitch < lowest ? voice.Draw(1, 3) : -voice.Draw(1, 3);
    }
    return std::clamp(pitch, lowest, highest);
}

int TensionStep(PartVoice& voice, int pitch) {
    if (pitch <= 0) return pitch;
    const int mode = voice.settings.tensionMode;
    if (mode != 1 && mode != 2) return pitch;
    const int previous = voice.previous;
    const int base = pitch / 12 * 12;
    const ChordSpan& span = *voice.span;
    // Candidates lie in the octave of the proposed pitch and must be within 3 semitones of the
    // previous note. After a rest nothing fits.
    auto fits = [&](int candidate) { return previous > 0 && std::abs(candidate - previous) <= 3; };
    if (mode == 2) {
        if (voice.unitPosition != 0 && !voice.OneIn(5)) return pitch;
        if (span.root == 0) return pitch;
        const int ninth = base + PitchClassOf(span.root + 2);
        if (fits(ninth)) return ninth;
        if (span.extension > 0 && fits(base + PitchClassOf(span.extension))) return base + PitchClassOf(span.extension);
        if (span.fifth > 0 && fits(base + PitchClassOf(span.fifth + 2))) return base + PitchClassOf(span.fifth + 2);
        return pitch;
    }
    if (voice.length > 96) return pitch;
    if (previous > 24) {
        const int pc = PitchClassOf(previous);
        if (pc == 3 && voice.OneIn(2)) return previous - 1;
        if (pc == 10 && voice.OneIn(2)) return previous - 1;
    }
    // Drawn, never divided: a consonance of 0 cannot stop the arrangement.
    if (voice.Draw(1, voice.settings.consonance) != 1) return pitch;
    const bool minorSeventh = span.extension > 0 && span.root > 0 && PitchClassOf(span.extension - span.root) == 10 &&
                              PitchClassOf(span.extension) == PitchClassOf(pitch);
    if (minorSeventh) return pitch;
    // The first that fits wins, not the nearest: with pitch 64 after 68, 70 is taken before 68 is
    // tried.
    for (const int candidate : {base + 10, base + 8, base + 3}) {
        if (fits(candidate)) return candidate;
    }
    return pitch;
}

int StepTowardPrevious(PartVoice& voice, int pitch, int minimum) {
    if (pitch <= 0 || voice.previous == 0 || voice.Weight(pitch) >= minimum) return pitch;
    const int step = voice.previous > pitch ? 1 : -1;
    const int moved = StepToWeight(*voice.span, pitch, step, minimum);
    // A result outside 1..127 is discarded and the pitch stays as it came, even though its weight
    // is below the minimum.
    return moved > 0 && moved < 128 ? moved : pitch;
}

}  // namespace tonkura
