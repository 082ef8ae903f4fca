#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "styles/StyleParams.h"

namespace tonkura {

// A style of the catalogue written as data: every field left out keeps the catalogue's
// default. Rows are written with designated initializers, fields in the order below:
//
//   {.slot = 1, .englishName = "Acoustic", .japaneseName = "ｱｺｰｽﾃｨｯｸ",
//    .microsecondsPerQuarter = 500000, .keyMode = 2, .targetMeasures = 25,
//    .files = KnowledgeFiles::Second,
//    .instrument = {{{1, 22}, {2, 32}, {3, 24}, {9, 1}, {15, 48}}}, ...}
inline constexpr int32_t kKeep = INT32_MIN;

enum class KnowledgeFiles : int32_t { Default, Second, Blues };  // "PATTERN.DB", ".DB2", ".DBB"

// Named grid presets (GridPresets.cpp); None ends the list.
enum class GridPreset : int32_t {
    None,
    Acoustic,
    MysteryCave,
    KeyboardPops,
    RockEighths,
    SkaOffbeat,
    SkaDrums,
    NinetiesPops,
    GlamStomp,
    JpopDuo,
    EveningGirls,
    OkinawanPops,
    SeventiesPops,
    SymphonicRock,
    GuitarLounge,
    Bolero,
    BrassBandMarch,
    BonOdori,
    ChinaTown,
    TsugaruShamisen,
    EthnicGuitar,
    GermanPolka,
    ReggaeSkank,
    ReggaeOneDrop,
    MamboMontuno,
    CountryBoomChick,
    ChaChaCha,
    Yodel,
    AgainstWar,
    MouseTheme,
    SilkRoad,
    Nostalgic,
    ForestMusic,
    DreamWorld,
    LightPops,
    FourOnFloor,
    ClubStabs,
    TechnoPopSequence,
    EuroBeat,
};

struct ChannelValue {
    int32_t channel = -1;  // -1: unused entry
    int32_t value = 0;
};
using ChannelValues = std::array<ChannelValue, kChannelCount>;

// Mixer bytes of one channel; kKeep leaves a byte at its default.
struct MixerRow {
    int32_t channel = -1;
    int32_t volume = kKeep;
    int32_t chorus = kKeep;
    int32_t reverb = kKeep;
    int32_t brightness = kKeep;  // controller 74
    int32_t doubling = kKeep;
    int32_t pan = kKeep;
    int32_t pedal = kKeep;
};

// Fields of one channel's part record; for channels 4 and 5 they apply on top of the
// default record (a copy of channel 1's defaults).
struct PartRow {
    int32_t channel = -1;
    int32_t consonance = kKeep;
    int32_t rhythmType = kKeep;
    int32_t restMode = kKeep;
    int32_t ornamentA = kKeep;
    int32_t ornamentB = kKeep;
    int32_t counterMelody = kKeep;
    int32_t highestNote = kKeep;
    int32_t lowestNote = kKeep;
    int32_t pitchAlgorithm = kKeep;
    int32_t tensionMode = kKeep;
    int32_t rhythmImitation = kKeep;
    int32_t intervalImitation = kKeep;
    int32_t directionMode = kKeep;
};

struct StyleRow {
    int32_t slot = -1;
    const char* englishName = "";
    const char* japaneseName = "";
    const char* description = nullptr;  // nullptr: the catalogue's own description
    int32_t microsecondsPerQuarter = kKeep;
    int32_t beatsPerMinute = kKeep;  // converted as (60000 / bpm) * 1000 when given
    int32_t timeClass = kKeep;
    int32_t rhythmFeel = kKeep;
    int32_t keyMode = kKeep;
    int32_t targetMeasures = kKeep;
    KnowledgeFiles files = KnowledgeFiles::Default;
    ChannelValues instrument{};
    int32_t accompanimentPattern = kKeep;
    int32_t secondAccompanimentPattern = kKeep;
    int32_t harmonyType = kKeep;
    int32_t bassPattern = kKeep;
    int32_t drumPattern = kKeep;
    int32_t partASource = kKeep;
    int32_t secondPartRhythm = kKeep;
    int32_t singlePass = kKeep;
    int32_t chordSnapping = kKeep;
    int32_t melodyTableMode = kKeep;
    int32_t pedalBassMode = kKeep;
    std::array<PartRow, 4> part{};
    ChannelValues density{};
    ChannelValues octaveShift{};
    std::array<int32_t, 8> intervalProbability{kKeep};
    std::array<int32_t, 8> intervalTurn{kKeep};
    std::array<MixerRow, 10> mixer{};
    std::array<GridPreset, 4> presets{};
    bool fixedFigure = false;
    // Grid fields a few styles set directly, after the presets.
    int32_t gridMode = kKeep;
    std::array<int32_t, 2> gridCarry{kKeep, kKeep};
    std::array<int32_t, 2> gridStrum{kKeep, kKeep};
    // For what a row cannot say (cells of the drum grid, for one); runs last.
    void (*adjust)(StyleParams& style) = nullptr;
};

// Writes the row's settings into a record that holds the defaults.
void ApplyStyleRow(const StyleRow& row, StyleParams& style);

}  // namespace tonkura
