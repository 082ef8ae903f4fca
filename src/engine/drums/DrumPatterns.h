#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "engine/PatternContext.h"

namespace tonkura {

// The drum patterns played in code, by number (DrumTable.cpp); the step tables, cycles and
// charts are pattern files (data/patterns), played by FileDrums.h. Drum patterns walk context.markers():
// one marker an entry of the chord list, its duration the entry's length and its tag's
// second letter 'E' at the last entry of a section.
[[nodiscard]] std::span<const PatternEntry> DrumPatterns();
// One line on what each pattern plays, by number.
[[nodiscard]] std::span<const std::pair<int, std::string_view>> DrumPatternLines();

// The knobs of the patterns whose settings a file may tune.
[[nodiscard]] std::span<const KnobDeclaration> Drum1Knobs();
[[nodiscard]] std::span<const KnobDeclaration> Drum28Knobs();

void PlayDrum1(PatternContext& context);
void PlayDrum4(PatternContext& context);
void PlayDrum14(PatternContext& context);
void PlayDrum15(PatternContext& context);
void PlayDrum18(PatternContext& context);
void PlayDrum21(PatternContext& context);
void PlayDrum22(PatternContext& context);
void PlayDrum27(PatternContext& context);
void PlayDrum28(PatternContext& context);
void PlayDrum30(PatternContext& context);
void PlayDrum39(PatternContext& context);

// The notes of the style's drum sound set (the channel-9 instrument: 1..4).
struct DrumKit {
    int kick;
    int kickVelocity;
    int snare;
    int hiHat;
    int soundSet;
};
[[nodiscard]] DrumKit KitOf(const StyleParams& style);

// Writes the notes of one step code at a tick, duration length - 1; offset is the
// step's velocity offset. An unknown code is reported and plays nothing.
void WriteDrumCode(PatternContext& context, const DrumKit& kit, int code, int64_t tick, int length, int offset);

// The humanising offset of step i: -(1..10) with triplet feel; otherwise odd steps
// -(10..25), even steps 10 - (1..20).
[[nodiscard]] int StepVelocityOffset(PatternContext& context, int step);

// Plays one chord entry of `length` ticks from `start` as steps of stepTicks over the
// codes, taken in order and wrapping; the last step absorbs the remainder. With
// offBeatStart, an entry that starts 48 ticks after a beat plays its first code as a
// 47-tick step and the first regular step as silence.
void PlayDrumSteps(PatternContext& context, int64_t start, int length, std::span<const int> codes, int stepTicks,
                   bool offBeatStart = false);

// A fixed step table: codes taken in order from each chord entry's start.
struct DrumTable {
    std::span<const int> codes;
    int stepTicks;
    bool offBeatStart = false;
};

// Plays every chord entry of the song from the straight table, or from the triplet one
// when the song has triplet feel.
void PlayDrumTables(PatternContext& context, const DrumTable& straight, const DrumTable& triplet);
inline void PlayDrumTable(PatternContext& context, const DrumTable& table) { PlayDrumTables(context, table, table); }

// Plays a cycle of codes on steps of stepTicks through the song: the cycle runs on
// across chord entries and starts again with every section.
void PlayDrumCycle(PatternContext& context, std::span<const int> codes, int stepTicks);

// True when the marker is the last entry of its section.
[[nodiscard]] inline bool EndsSection(const ScoreEvent& marker) { return marker.tag[1] == 'E'; }

}  // namespace tonkura
