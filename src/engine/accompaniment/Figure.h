#pragma once

#include <cstdint>
#include <vector>

#include "engine/PatternContext.h"

namespace tonkura {

// Collects a written pattern's notes in any order and writes them sorted by time, so a
// figure may lay down several voices one after the other. Every note lasts at least one
// tick and never sounds past the end it is given (its chord's end, or the song's).
class CFigure {
public:
    explicit CFigure(PatternContext& context);

    // A note from tick for length ticks, cut at `until`; a tone of 0 (the chord lacks it)
    // or outside 13..127 writes nothing.
    void Note(int64_t tick, int note, int velocity, int length, int64_t until);
    // The same, scooped up from below into its pitch.
    void Scooped(int64_t tick, int note, int velocity, int length, int64_t until);
    // A controller event (the sustain pedal).
    void Control(int64_t tick, int controller, int value);
    // Writes everything collected, in time order; the figure is empty afterwards.
    void Write();

    [[nodiscard]] int64_t SongEnd() const { return songEnd_; }

private:
    enum class Kind : uint8_t { Note, Scooped, Control };
    struct Item {
        int64_t tick;
        int note;
        int velocity;
        int length;
        Kind kind;
    };
    void Add(int64_t tick, int note, int velocity, int length, int64_t until, Kind kind);

    PatternContext& context_;
    int64_t songEnd_ = 0;
    std::vector<Item> items_;
};

// A tone moved by shift semitones; 0 stays 0 (the chord lacks the tone).
[[nodiscard]] constexpr int Shift(int tone, int shift) { return tone == 0 ? 0 : tone + shift; }
// The top tone of a chord: its extension, or the root an octave up when it has none.
[[nodiscard]] int TopTone(const ChordSpan& span);
// Tone by letter: 'R' root, '3' third, '5' fifth, 'E' extension, 'B' bass, 'T' top tone.
[[nodiscard]] int ToneOf(const ChordSpan& span, char letter);
// The nearest pitch from `pitch` (searching up first, then down, one semitone at a time)
// whose weight for the chord is at least `minimum`; the pitch itself when none is.
[[nodiscard]] int FitToWeight(const ChordSpan& span, int pitch, int minimum);

// Calls play(span, start, index) for every chord span in song order.
template <typename Play>
void ForEachSpan(PatternContext& context, Play&& play) {
    int64_t start = 0;
    size_t index = 0;
    for (const ChordSpan& span : context.spans()) {
        play(span, start, index);
        start += span.length;
        ++index;
    }
}

// The onsets of the reference melody (notes only, not rests) from..to.
[[nodiscard]] int CountMelodyOnsets(const ScoreList& reference, int64_t from, int64_t to);
// The melody note sounding at a tick, 0 when a rest or nothing sounds.
[[nodiscard]] int MelodyAt(const ScoreList& reference, int64_t tick);

// MelodyAt for a pattern that asks at every step: the melody's notes laid out once, each
// tick then found by a binary search instead of a walk from the song's start.
class CMelodyLine {
public:
    explicit CMelodyLine(const ScoreList& reference);
    [[nodiscard]] int At(int64_t tick) const;

private:
    const ScoreList& reference_;
    std::vector<int64_t> starts_;
    std::vector<int64_t> ends_;
    std::vector<int> values_;
    // A note of negative length runs the line backwards: then each tick is walked to.
    bool ordered_ = true;
};

}  // namespace tonkura
