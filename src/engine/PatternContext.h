#pragma once

#include <cstdint>
#include <span>

#include "engine/ChordModel.h"
#include "engine/EngineState.h"
#include "engine/NoteWriter.h"
#include "engine/ScoreList.h"
#include "engine/patterns/PatternKnobs.h"

namespace tonkura {

// What a numbered pattern (accompaniment, bass or drums) gets to play with. A pattern
// walks the chord spans (or, for drums, the section markers) from the start of the song
// and writes through `out`; every random draw goes through Draw, every problem through
// Report. The frame around it has already written the track's set-up and a silent
// placeholder at time 0, and afterwards transposes the channel and ends the track.
struct PatternContext {
    EngineState& state;
    CNoteWriter& out;
    int channel;
    int pattern;
    int density;                // the channel's density value (20..160, 100 by default)
    const ScoreList& reference;  // melody with the solo line merged in (accompaniments only)
    CPatternKnobs knobs = {};    // the settings a pattern in code plays with

    [[nodiscard]] const StyleParams& style() const { return state.style; }
    [[nodiscard]] std::span<const ChordSpan> spans() const { return state.spans; }
    [[nodiscard]] const ScoreList& markers() const { return state.markers; }
    [[nodiscard]] bool Triplet() const { return state.Triplet(); }
    [[nodiscard]] int TimeClass() const { return state.style.timeClass; }
    [[nodiscard]] int MeasureTicks() const { return state.MeasureTicks(); }
    // True when the bass part is off (some figures then play the root themselves).
    [[nodiscard]] bool BassOff() const { return state.style.instrument[2] == kPartOff; }
    [[nodiscard]] int Draw(int a, int b) { return state.random.Between(a, b); }
    void Report(uint32_t code) { state.reporter.Report(code); }
};

using PatternPlayer = void (*)(PatternContext& context);

// One numbered pattern of a table, with the knobs its file may set.
struct PatternEntry {
    int32_t number;
    PatternPlayer play;
    std::span<const KnobDeclaration> knobs = {};
};

// The entry of a number in a table; nullptr when the table has none.
[[nodiscard]] const PatternEntry* FindPatternEntry(std::span<const PatternEntry> table, int32_t number);

// The player of a number in a table; nullptr when the table has none.
[[nodiscard]] PatternPlayer FindPattern(std::span<const PatternEntry> table, int32_t number);

}  // namespace tonkura
