/*
 * Turns chord codes into voiced MIDI tones and weights per pitch class, and answers pitch
 * questions about the result. BuildChordSpans walks the state's sections and voices the chord
 * events in order through MakeChordSpan, which draws octaves from the arrangement's generator.
 * Those draws share one random sequence, so their order is part of what a seed produces. The
 * queries and searches at the end read a finished span and change nothing.
 */
#include "engine/ChordModel.h"

#include <algorithm>

#include "engine/EngineState.h"

namespace tonkura {
namespace {

constexpr Weights kMajorScale = {9, 1, 9, 2, 9, 9, 1, 9, 2, 9, 2, 9};
// Unrotated, this weights the notes of A minor, with both forms of its sixth and seventh at 5, so
// a rotation of 0 gives A minor, not C minor.
constexpr Weights kMinorScale = {9, 1, 9, 2, 9, 5, 5, 5, 5, 9, 2, 9};

int PitchClass(int pitch) { return ((pitch % 12) + 12) % 12; }

// Root note 60..71 of a root letter; 0 for 'N'; -1 for an unknown letter.
int RootNote(char letter) {
    switch (letter) {
        case 'C': return 60;
        case 'd': return 61;
        case 'D': return 62;
        case 'e': return 63;
        case 'E': return 64;
        case 'F': return 65;
        case 'g': return 66;
        case 'G': return 67;
        case 'a': return 68;
        case 'A': return 69;
        case 'b': return 70;
        case 'B': return 71;
        case 'N': return 0;
        default: return -1;
    }
}

// Intervals above the root; 0 for "none", -1 for an unknown character.
int ThirdInterval(char c) {
    switch (c) {
        case 'M': return 4;
        case 'm': return 3;
        case '4': return 5;
        case 'o': return 0;
        default: return -1;
    }
}

int FifthInterval(char c) {
    switch (c) {
        case 'P': return 7;
        case 'A': return 8;
        case 'd': return 6;
        case 'C': return 0;
        default: return -1;
    }
}

// An 'o' gives the octave, so the extension doubles the root; 'd' is the character that leaves the
// chord without one.
int ExtensionInterval(char c) {
    switch (c) {
        case 'S': return 11;
        case 's': return 10;
        case '6': return 9;
        case '9': return 14;
        case 'o': return 12;
        case 'd': return 0;
        default: return -1;
    }
}

Weights Rotate(const Weights& weights, int count) {
    Weights rotated{};
    for (int k = 0; k < 12; ++k) rotated[static_cast<size_t>((k + count) % 12)] = weights[static_cast<size_t>(k)];
    return rotated;
}

// Tests just the digits of 9, that is root, third and fifth; a sixth, ninth or seventh never rules
// a scale out.
bool Fits(const Weights& chord, const Weights& scale) {
    for (size_t k = 0; k < 12; ++k) {
        if (chord[k] == 9 && scale[k] < 5) return false;
    }
    return true;
}

// Redraws an octave until the tone lies in 60..83; a bounded number of draws, then the
// nearest octave in range, so no code can make it spin.
int DrawOctave(EngineState& state, int base, int drawnShift) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int tone = state.Draw(1, 3) == 2 ? base + drawnShift : base;
        if (tone >= 60 && tone <= 83) return tone;
    }
    int tone = base;
    while (tone > 83) tone -= 12;
    while (tone < 60) tone += 12;
    return tone;
}

// Twelve semitones cover each pitch class; if none weighs 9 the pitch stays. A missing tone, 0,
// passes through.
int SnapUpToWeight9(const ChordSpan& span, int pitch) {
    if (pitch <= 0) return pitch;
    for (int step = 0; step <= 12; ++step) {
        if (WeightAt(span, pitch + step) >= 9) return pitch + step;
    }
    return pitch;
}

// The starting pitch counts as a candidate. A step of 0 is turned away because the loop would
// never end.
int NearestTone(const ChordSpan& span, int pitch, int step, bool withExtension) {
    if (span.root == 0 || step == 0) return 0;
    for (int p = pitch; p >= 0 && p <= 127; p += step) {
        if (withExtension ? IsChordTone(span, p) : IsTriadTone(span, p)) return p;
    }
    return 0;
}

// Without the test for 0, a missing tone would match every C.
bool SamePitchClass(int tone, int pitch) { return tone > 0 && PitchClass(tone) == PitchClass(pitch); }

}  // namespace

Weights ScaleWeights(int keyMode, int keyPitchClass) {
    return Rotate(keyMode == 2 ? kMinorScale : kMajorScale, PitchClass(keyPitchClass + 24));
}

Weights ChordToneDigits(const ChordCode& code) {
    Weights digits{};
    const int root = RootNote(code[0]);
    if (root <= 0) return digits;
    auto set = [&](int interval, uint8_t digit) { digits[static_cast<size_t>(PitchClass(root + interval))] = digit; };
    set(0, 9);
    if (const int third = ThirdInterval(code[1]); third > 0) set(third, 9);
    if (const int fifth = FifthInterval(code[2]); fifth > 0) set(fifth, 9);
    switch (code[3]) {
        case '6': set(9, 5); break;
        case '9': set(2, 4); break;
        case 'S': set(11, 4); break;
        case 's': set(10, 5); break;
        default: break;
    }
    return digits;
}

Weights CombinedWeights(const ChordCode& code, int keyMode, int keyPitchClass) {
    const Weights scale = ScaleWeights(keyMode, keyPitchClass);
    if (code == kNoChord || RootNote(code[0]) <= 0) return scale;
    const Weights chord = ChordToneDigits(code);
    Weights fitting = scale;
    if (!Fits(chord, scale)) {
        // A chord foreign to the key tries the scale a fourth up, then a fifth up. D major in C
        // major fails on F sharp (2), again in F's scale (1), and fits G's (9). If neither fits,
        // the key's scale stays.
        if (Fits(chord, Rotate(scale, 5))) {
            fitting = Rotate(scale, 5);
        } else if (Fits(chord, Rotate(scale, 7))) {
            fitting = Rotate(scale, 7);
        }
    }
    Weights combined{};
    for (size_t k = 0; k < 12; ++k) {
        if (fitting[k] == 0) continue;
        // Taking off 4 sets chord tones apart. For C major in its own key, E gets 9 + 9 - 4, held
        // to 9; D gets 0 + 9 - 4 = 5; C sharp gets 0 + 1 - 4, held to 0.
        combined[k] = static_cast<uint8_t>(std::clamp(chord[k] + fitting[k] - 4, 0, 9));
    }
    return combined;
}

ChordSpan MakeChordSpan(EngineState& state, int32_t length, const ChordCode& code,
                        const std::array<char, 2>& bassDigits) {
    ChordSpan span;
    span.length = length;
    span.code = code;
    span.bassDigits = bassDigits;
    // Set before the early return, so a rootless span still carries weights, and before
    // SnapUpToWeight9 reads them.
    span.weights = CombinedWeights(code, state.style.keyMode, state.style.keyPitchClass);

    int root = RootNote(code[0]);
    if (root < 0) {
        state.reporter.Report(engine_error::kUnknownRoot);
        root = 0;
    }
    // A chord without a root has no tones at all: a tone of 0 is silence, never C.
    if (root == 0) return span;
    span.root = root;
    span.bass = root - 24;

    int third = ThirdInterval(code[1]);
    if (third < 0) {
        state.reporter.Report(engine_error::kUnknownThird);
        third = 0;
    }
    // An unknown character gets here with an interval of 0, so the third doubles the root; 'o'
    // leaves it silent.
    if (code[1] != 'o') {
        span.third = root + third;
        // Pattern 47 keeps the third right above the root and takes no draw, which shifts the
        // later draws for the same seed.
        if (state.style.accompanimentPattern != 47) span.third = DrawOctave(state, span.third, 12);
    }

    int fifth = FifthInterval(code[2]);
    if (fifth < 0) {
        state.reporter.Report(engine_error::kUnknownFifth);
        fifth = 0;
        span.fifth = root;
    } else {
        span.fifth = fifth == 0 ? 0 : root + fifth;
    }

    int extension = ExtensionInterval(code[3]);
    if (extension < 0) {
        state.reporter.Report(engine_error::kUnknownExtension);
        extension = 0;
    }
    if (code[3] != 'd') span.extension = DrawOctave(state, root + extension, -12);

    if (state.style.chordSnapping == 1) {
        // E flat major in C major fits none of the three scales, so its root 63 weighs 9 + 2 - 4 =
        // 7 and moves up to 67, the next pitch at 9.
        for (int32_t* tone : {&span.root, &span.bass, &span.third, &span.fifth, &span.extension}) {
            *tone = SnapUpToWeight9(span, *tone);
        }
    }
    const bool digits = bassDigits[0] >= '0' && bassDigits[0] <= '9' && bassDigits[1] >= '0' && bassDigits[1] <= '9';
    // Added after the snapping so the slash interval stays exact: digits 07 on a bass of 36 give
    // 43.
    if (digits) span.bass += (bassDigits[0] - '0') * 10 + (bassDigits[1] - '0');
    return span;
}

// Each call voices the chords with fresh draws, so a second call can change octaves. Chords past
// kMaxChordSpans are dropped without a report.
void BuildChordSpans(EngineState& state) {
    state.spans.clear();
    for (const std::vector<ScoreEvent>& section : state.sections) {
        for (const ScoreEvent& event : section) {
            if (event.kind != ScoreKind::Chord) continue;
            if (state.spans.size() >= static_cast<size_t>(kMaxChordSpans)) return;
            state.spans.push_back(MakeChordSpan(state, event.duration, event.chordCode, event.bassDigits));
        }
    }
}

bool IsTriadTone(const ChordSpan& span, int pitch) {
    return SamePitchClass(span.root, pitch) || SamePitchClass(span.third, pitch) || SamePitchClass(span.fifth, pitch);
}

bool IsChordTone(const ChordSpan& span, int pitch) { return IsTriadTone(span, pitch) || IsExtension(span, pitch); }

bool IsExtension(const ChordSpan& span, int pitch) { return SamePitchClass(span.extension, pitch); }

bool IsDominantSeventh(const ChordSpan& span) { return span.code[1] == 'M' && span.code[2] == 'P' && span.code[3] == 's'; }

int WeightAt(const ChordSpan& span, int pitch) { return span.weights[static_cast<size_t>(PitchClass(pitch))]; }

int NearestTriadTone(const ChordSpan& span, int pitch, int step) { return NearestTone(span, pitch, step, false); }

int NearestChordTone(const ChordSpan& span, int pitch, int step) { return NearestTone(span, pitch, step, true); }

// A triad tone comes back unchanged. On C major, 62 lies 2 from both 60 and 64: preference 0 takes
// 60, preference 1 takes 64.
int SnapToTriad(const ChordSpan& span, int pitch, int preference) {
    const int up = NearestTriadTone(span, pitch, 1);
    const int down = NearestTriadTone(span, pitch, -1);
    if (up == 0) return down;
    if (down == 0) return up;
    if (up - pitch < pitch - down) return up;
    if (pitch - down < up - pitch) return down;
    return preference < 1 ? down : up;
}

// If no pitch class reaches the minimum, the result lies 12 steps away and is still below it.
int StepToWeight(const ChordSpan& span, int pitch, int step, int minimum) {
    int p = pitch;
    for (int moves = 0; moves < 12 && WeightAt(span, p) < minimum; ++moves) p += step;
    return p;
}

// For C major in its own key, 65 going up with minimum 9 and range 60..66 finds 67, out of range,
// then 64 going down.
int StepToWeightInRange(const ChordSpan& span, int pitch, int step, int minimum, int lowest, int highest) {
    const int first = StepToWeight(span, pitch, step, minimum);
    if (first >= lowest && first <= highest) return first;
    const int second = StepToWeight(span, pitch, -step, minimum);
    if (second >= lowest && second <= highest) return second;
    return pitch;
}

}  // namespace tonkura
