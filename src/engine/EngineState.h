#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Random.h"
#include "engine/ChordModel.h"
#include "engine/EngineErrors.h"
#include "engine/ScoreList.h"
#include "styles/StyleParams.h"

namespace tonkura {

class CPatternLibrary;

inline constexpr int kTicksPerQuarter = 96;
inline constexpr int kMaxChordEntries = 682;
inline constexpr int kMaxSections = 200;
inline constexpr int kMaxChordSpans = 1000;

// One entry of the converted chord list.
struct ChordEntry {
    int32_t length = 0;  // ticks
    ChordCode code{};
    std::array<char, 2> bassDigits{'0', '0'};
};

// A song note longer than the engine's 384-tick pieces. The lines keep the first piece
// and rests (the patterns read them that way); the rendered melody and solo sound it whole.
struct HeldNote {
    int64_t tick = 0;
    int32_t length = 0;  // ticks
    int32_t pitch = 0;
    bool solo = false;  // on the solo line (no lyric), else on the melody line
};

// A text shown or sung at a tick of the arrangement (UTF-8).
struct TimedText {
    int64_t tick = 0;
    std::string text;
    bool operator==(const TimedText&) const = default;
};

// Everything one arrangement works on. Each arrangement owns its own, so arrangements
// on different threads share nothing.
struct EngineState {
    EngineState(CEngineReporter& engineReporter, uint32_t arrangementSeed)
        : random(arrangementSeed), reporter(engineReporter), seed(arrangementSeed) {
        for (ScoreList* list : {&melodyLine, &soloLine, &melodyCopy, &melodyPart, &partA, &partB, &markers}) {
            list->SetReporter(&reporter);
        }
    }
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // The active style: a copy of the catalogue's record with the song's settings applied
    // (timeClass, microsecondsPerQuarter, keyMode, keyPitchClass among them).
    StyleParams style;
    CRandom random;
    CEngineReporter& reporter;
    uint32_t seed;
    // Asked before the melody's long-tube or siren effect is used; false clears the
    // effect for this arrangement. None means yes.
    std::function<bool()> confirmSpecialEffects;
    // The patterns read from files, from the knowledge base; none plays only those in code.
    const CPatternLibrary* patterns = nullptr;

    // Knowledge files and the key's tonic chord chosen for the key and meter.
    std::string timeChartFile;
    std::string cadenceTimeChartFile;
    ChordCode tonicChord{};

    // The converted song.
    std::vector<ChordEntry> chordList;
    ScoreList melodyLine;
    ScoreList soloLine;
    ScoreList melodyCopy;
    std::vector<HeldNote> heldNotes;
    // Where each chord of the song starts, as a lead sheet names it, and the syllable sung
    // on each melody note, at the note's start: the file carries them for other players.
    std::vector<TimedText> chordSymbols;
    std::vector<TimedText> lyrics;

    // Rebuilt each pass.
    std::vector<std::vector<ScoreEvent>> sections;  // chord events of each section
    std::vector<ChordSpan> spans;
    ScoreList melodyPart;
    ScoreList partA;  // channel 4
    ScoreList partB;  // channel 5
    ScoreList markers;

    [[nodiscard]] bool Triplet() const { return style.rhythmFeel == 3; }
    [[nodiscard]] int MeasureTicks() const { return style.timeClass == 1 ? 288 : style.timeClass == 2 ? 336 : 384; }
    [[nodiscard]] int Draw(int a, int b) { return random.Between(a, b); }
};

// Room to reserve for a track with about one event every `ticksPerEvent` of the song.
[[nodiscard]] inline size_t ExpectedEvents(const EngineState& state, int ticksPerEvent) {
    int64_t ticks = 0;
    for (const ChordSpan& span : state.spans) ticks += span.length;
    return static_cast<size_t>(ticks / ticksPerEvent) + 32;
}

}  // namespace tonkura
