/*
 * Gathers one channel's settings from its part record, the mixer and the style's common fields,
 * and passes on each error code once. The ranges and the consonance are clamped here, while the
 * other record values are copied as they stand, so their readers must cope with odd ones.
 */
#include "engine/parts/PartVoice.h"

#include <algorithm>

namespace tonkura {

int DensityLevel(int densityValue) {
    if (densityValue < 30) return 8;
    if (densityValue < 50) return 7;
    if (densityValue < 70) return 6;
    if (densityValue < 90) return 5;
    if (densityValue < 110) return 4;
    if (densityValue < 130) return 3;
    if (densityValue < 150) return 2;
    if (densityValue < 170) return 1;
    // From 170 up the level is 4 again, the same as for 90 to 109.
    return 4;
}

PartSettings PartSettings::Of(const StyleParams& style, int channel) {
    const PartRecord& record = style.part[static_cast<size_t>(channel)];
    PartSettings s;
    s.consonance = std::clamp(record[kConsonance], 0, 10);
    s.rhythmType = record[kRhythmType];
    s.restMode = record[kRestMode];
    // A record with its range upside down still has a range.
    s.highest = std::clamp(std::max(record[kHighestNote], record[kLowestNote]), 0, 127);
    s.lowest = std::clamp(std::min(record[kHighestNote], record[kLowestNote]), 0, 127);
    s.algorithm = record[kPitchAlgorithm];
    s.tensionMode = record[kTensionMode];
    s.rhythmImitation = record[kRhythmImitation];
    s.intervalImitation = record[kIntervalImitation];
    s.directionMode = record[kDirectionMode];
    s.densityLevel = DensityLevel(DensityOf(style, channel));
    s.pedal = style.mixer[static_cast<size_t>(channel)][kMixPedal];
    s.triplet = style.rhythmFeel == 3;
    s.runFeel = style.rhythmFeel == 1;
    s.fourFour = style.timeClass == 0;
    // Three quarters, three and a half, or four. An unknown time class also gets 384 ticks, yet
    // fourFour is true for class 0 alone.
    s.measureTicks = style.timeClass == 1 ? 288 : style.timeClass == 2 ? 336 : 384;
    const PartRecord& melody = style.part[1];
    s.melodyHighest = std::clamp(std::max(melody[kHighestNote], melody[kLowestNote]), 0, 127);
    s.melodyLowest = std::clamp(std::min(melody[kHighestNote], melody[kLowestNote]), 0, 127);
    s.melodyTableMode = style.melodyTableMode;
    s.intervalProbability = style.intervalProbability;
    s.intervalTurn = style.intervalTurn;
    return s;
}

// Slots fill from the front and 0 marks a free one, so a known code is met before any free slot.
// After eight different codes, new ones are dropped silently.
void PartVoice::ReportOnce(uint32_t code) {
    for (uint32_t& slot : reported_) {
        if (slot == code) return;
        if (slot == 0) {
            slot = code;
            state.reporter.Report(code);
            return;
        }
    }
}

}  // namespace tonkura
