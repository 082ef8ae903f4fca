#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "styles/StyleParams.h"

namespace tonkura::test {

// One chord of a test chart: its code, its length in ticks and the slash interval.
struct ChartChord {
    const char* code;
    int ticks;
    int slash = 0;
};

// I-vi-IV-V-I/3-ii-V-V/vi (two measures)-I in 4/4 or 3/4, four entries a section.
[[nodiscard]] std::vector<ChartChord> TestChart(int beatsPerMeasure);

// How a pattern is rendered over a chart.
struct ChartRun {
    std::vector<ChartChord> chart;
    int beats = 4;
    bool triplet = false;
    int density = 100;
    int soundSet = 1;
    uint32_t seed = 7;
    GridBlock grid{};  // block 2 (drums) or 3 (bass)
    const CKnowledgeBase* knowledge = nullptr;  // its pattern files; the source tree's when none
};

struct ChartResult {
    std::vector<PlayedNote> notes;  // notes that sound, in order
    std::set<int> channels;         // channels of the channel events
    std::vector<uint32_t> reports;
    std::vector<int64_t> chordStarts;
    int64_t songTicks = 0;
};

// The bass (channel 2) or drum (channel 9) track of one pattern over the chart, built by
// the engine's track builders from a state made here (no song, no catalogue).
[[nodiscard]] ChartResult RenderBass(int pattern, const ChartRun& run);
[[nodiscard]] ChartResult RenderDrums(int pattern, const ChartRun& run);

// The pitch class of a chart chord's bass note, read from its code's root letter.
[[nodiscard]] int ChartBassClass(const ChartChord& chord);
[[nodiscard]] int ChartRootClass(const ChartChord& chord);

}  // namespace tonkura::test
