#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tonkura {

inline constexpr int kChannelCount = 16;
inline constexpr int kMixerBytes = 16;
inline constexpr int kOctaveShiftChannels = 14;
inline constexpr int kDensityChannels = 12;
inline constexpr int kPartFields = 15;
inline constexpr int kGridRows = 14;
inline constexpr int kGridColumns = 16;
// Blocks 0..4 are the ones any pattern reads; the record keeps no room for the unused ones.
inline constexpr int kGridBlocks = 5;
inline constexpr int kPatternDataBytes = 96;

// Instrument codes with a meaning of their own.
inline constexpr int32_t kPartOff = 256;

// The rhythm-grid blocks by their player.
enum GridBlockIndex : int {
    kGridAccompaniment = 0,        // accompaniment pattern 47 on channel 3; its rowValues serve both
    kGridSecondAccompaniment = 1,  // accompaniment pattern 47 on channel 7
    kGridDrums = 2,                // drum pattern 28 (rowValues are drum notes - 35)
    kGridBass = 3,                 // bass pattern 20
    kGridAccompanimentB = 4,       // channel 3's second grid (gridMode 1 or 2)
};

// One step grid: a cell of 1 sounds the row at that column.
struct GridBlock {
    std::array<std::array<int32_t, kGridColumns>, kGridRows> cells{};
    std::array<int32_t, kGridRows> rowValues{};
    std::array<int32_t, kGridColumns> tieFlags{};  // 1: the column continues the previous one
    bool operator==(const GridBlock&) const = default;
};

// Mixer bytes of a channel.
enum MixerByte : int {
    kMixVolume = 0,      // controller 7
    kMixChorus = 1,      // 93
    kMixReverb = 2,      // 91
    kMixBrightness = 3,  // 74
    kMixAttack = 4,      // 73
    kMixDecay = 5,       // 75
    kMixRelease = 6,     // 72
    kMixResonance = 7,   // 71
    kMixPan = 8,         // 10
    kMixDoubling = 9,    // doubling delay in ticks
    kMixPedal = 10,      // pedal value of a generated part
};

// Fields of a channel's melodic-part record.
enum PartField : int {
    kConsonance = 0,
    kRhythmType = 1,
    kRestMode = 2,
    kOrnamentA = 4,
    kOrnamentB = 5,
    kCounterMelody = 6,
    kHighestNote = 7,
    kLowestNote = 8,
    kPitchAlgorithm = 9,
    kTensionMode = 10,
    kRhythmImitation = 11,
    kIntervalImitation = 12,
    kDirectionMode = 13,
};

using PartRecord = std::array<int32_t, kPartFields>;

// Everything a music style tells the arrangement engine, copied by value into each
// arrangement. Texts are UTF-8 here.
enum PedalPoint : int32_t { kPedalNone = 0, kPedalTonic = 1, kPedalDominant = 2 };

struct StyleParams {
    std::array<int32_t, kChannelCount> instrument{};
    std::array<std::array<uint8_t, kMixerBytes>, kChannelCount> mixer{};
    std::array<int32_t, kOctaveShiftChannels> octaveShift{};
    std::string japaneseName;
    int32_t targetMeasures = 0;
    std::string englishName;
    std::string description;
    int32_t timeClass = 0;  // 0 4/4, 1 3/4, 2 7/8
    int32_t microsecondsPerQuarter = 0;
    int32_t keyMode = 0;  // 1 major, 2 minor
    int32_t scaleType = 0;
    int32_t keyPitchClass = 0;
    int32_t patternVariant = 0;
    int32_t rhythmFeel = 0;  // 3 triplet feel, 1 the run rule of generated parts
    int32_t chordSnapping = 0;
    int32_t arrangementMode = 0;
    int32_t transposeFlag = 0;
    int32_t melodyTableMode = 0;
    int32_t pedalBassMode = 0;
    std::array<uint8_t, kPatternDataBytes> patternData{};  // the drawn figure, low bytes
    std::string customScale;
    std::array<int32_t, 4> melodyTableFlags{};
    std::array<int32_t, 8> intervalProbability{};
    std::array<int32_t, 8> intervalTurn{};
    std::string patternFile;
    std::string cadenceFile;
    std::array<GridBlock, kGridBlocks> rhythmGrid{};
    int32_t gridMode = 0;
    std::array<int32_t, 2> gridCarry{};  // channel 3, channel 7
    std::array<int32_t, 2> gridStrum{};
    int32_t singlePass = 0;
    std::array<int32_t, 11> reservedTable{};
    int32_t partASource = 0;
    int32_t accompanimentPattern = 0;
    int32_t harmonyType = 0;
    int32_t drumPattern = 0;
    int32_t secondAccompanimentPattern = 0;
    int32_t bassPattern = 0;
    int32_t secondPartRhythm = 0;
    std::vector<uint8_t> defaultChordList;
    std::array<PartRecord, kChannelCount> part{};
    std::array<int32_t, kDensityChannels> density{};
    // A bass that stays on the key's tonic or dominant under changing chords, where the
    // genre wants one; with none, a pedal-like bass follows the chords.
    int32_t pedalPoint = kPedalNone;

    bool operator==(const StyleParams&) const = default;
};

// Per-channel values whose tables are shorter than sixteen channels: a channel past the
// table (the solo channel 15) takes channel 1's value.
[[nodiscard]] int32_t DensityOf(const StyleParams& style, int channel);
[[nodiscard]] int32_t OctaveShiftOf(const StyleParams& style, int channel);

// Copies every flagged column from the one before it, twice over, in the melodic grids;
// with gridMode 1 blocks 0 and 4 form one ring of 32 columns.
void PropagateGridColumns(StyleParams& style);

}  // namespace tonkura
