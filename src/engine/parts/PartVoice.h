#pragma once

#include <array>
#include <cstdint>

#include "engine/ChordModel.h"
#include "engine/EngineState.h"

namespace tonkura {

// Codes raised while a part is composed.
namespace part_error {
inline constexpr uint32_t kRetryLimit = 0xff0101af;
inline constexpr uint32_t kUnknownAlgorithm = 0xff0101b2;
inline constexpr uint32_t kZeroLength = 0xff0101b3;
inline constexpr uint32_t kMethodSkipped = 0xff0101ac;    // a method had too little room to work
inline constexpr uint32_t kRedrawGaveUp = 0xff0101b0;     // a redraw loop reached its bound
}  // namespace part_error

// Density level of a channel's density value: 8 sparsest .. 1 busiest.
[[nodiscard]] int DensityLevel(int densityValue);

// The settings of one generated channel, read once from the style.
struct PartSettings {
    int consonance = 0;
    int rhythmType = 0;
    int restMode = 0;
    int highest = 80;
    int lowest = 50;
    int algorithm = 1;
    int tensionMode = 0;
    int rhythmImitation = 0;
    int intervalImitation = 0;
    int directionMode = 0;
    int densityLevel = 4;
    int pedal = 0;
    bool triplet = false;
    bool runFeel = false;  // rhythm feel 1: long on-beat draws start runs of 64-tick notes
    bool fourFour = true;
    int measureTicks = 384;
    int melodyHighest = 80;  // the melody's own range (leap control works in it)
    int melodyLowest = 50;
    int melodyTableMode = 0;
    std::array<int32_t, 8> intervalProbability{};
    std::array<int32_t, 8> intervalTurn{};

    [[nodiscard]] static PartSettings Of(const StyleParams& style, int channel);
    [[nodiscard]] int Middle() const { return (highest + lowest) / 2; }
};

// What every stage of one part's composition shares: the settings, the chord that sounds,
// where the note falls, and the pitches before it (0 = none, or a rest).
struct PartVoice {
    PartVoice(EngineState& engineState, const PartSettings& partSettings)
        : state(engineState), settings(partSettings) {}

    EngineState& state;
    PartSettings settings;

    const ChordSpan* span = nullptr;
    int chordSerial = 0;  // counts the chords composed so far
    int chordLength = 0;
    int position = 0;      // within the chord
    int unitPosition = 0;  // within the rhythm unit
    int measurePosition = 0;
    int noteIndex = 0;  // within the chord
    int length = 0;     // of the note being composed
    int previousLength = 0;
    bool lastChordOfSection = false;
    bool lastSection = false;

    int previous = 0;
    int older = 0;
    int oldest = 0;

    [[nodiscard]] int Draw(int a, int b) { return state.Draw(a, b); }
    [[nodiscard]] bool OneIn(int n) { return Draw(1, n) == 1; }
    [[nodiscard]] int Weight(int pitch) const { return pitch > 0 && pitch < 128 ? WeightAt(*span, pitch) : 0; }
    [[nodiscard]] bool InRange(int pitch) const { return pitch >= settings.lowest && pitch <= settings.highest; }
    [[nodiscard]] bool FirstNoteOfChord() const { return position == 0; }
    // Internal checks are reported once a part: a listener hears that something was
    // mended without hearing it for every note.
    void ReportOnce(uint32_t code);

private:
    std::array<uint32_t, 8> reported_{};
};

}  // namespace tonkura
