/*
 * Lays one catalogue row over a style record. Fields holding kKeep leave the record as it was, so
 * what the caller put there first shows through. Order matters: plain values, channel lists and
 * mixer bytes go in first, then presets and the fixed figure, then the grid settings, and last the
 * row's own function, so a later step can overwrite an earlier one.
 */
#include "styles/StyleRow.h"

#include "styles/DrawFigure.h"
#include "styles/GridPresets.h"

namespace tonkura {
namespace {

void Set(int32_t& field, int32_t value) {
    if (value != kKeep) field = value;
}

void SetByte(uint8_t& field, int32_t value) {
    // kKeep is tested on the full value, before the cut to eight bits; 300 would be stored as 44.
    if (value != kKeep) field = static_cast<uint8_t>(value & 0xFF);
}

template <size_t N>
void SetChannels(const ChannelValues& values, std::array<int32_t, N>& table) {
    for (const ChannelValue& entry : values) {
        // Tables differ in length: an entry for channel 15 fits the sixteen instruments but is
        // dropped for the twelve densities.
        if (entry.channel >= 0 && entry.channel < static_cast<int32_t>(N)) {
            table[static_cast<size_t>(entry.channel)] = entry.value;
        }
    }
}

}  // namespace

void ApplyStyleRow(const StyleRow& row, StyleParams& style) {
    // Both names are replaced even when null, which gives an empty text; a null description below
    // keeps the old one.
    style.englishName = row.englishName != nullptr ? row.englishName : "";
    style.japaneseName = row.japaneseName != nullptr ? row.japaneseName : "";
    if (row.description != nullptr) style.description = row.description;
    Set(style.microsecondsPerQuarter, row.microsecondsPerQuarter);
    if (row.beatsPerMinute != kKeep && row.beatsPerMinute > 0) {
        // Wins over microsecondsPerQuarter set just above. The division drops fractions of a
        // millisecond: 120 gives 500000, but 110 gives 545000, not 545454.
        style.microsecondsPerQuarter = (60000 / row.beatsPerMinute) * 1000;
    }
    Set(style.timeClass, row.timeClass);
    Set(style.rhythmFeel, row.rhythmFeel);
    Set(style.keyMode, row.keyMode);
    Set(style.targetMeasures, row.targetMeasures);
    switch (row.files) {
        case KnowledgeFiles::Default: break;
        case KnowledgeFiles::Second:
            style.patternFile = "PATTERN.DB2";
            style.cadenceFile = "RESOLUT.DB2";
            break;
        case KnowledgeFiles::Blues:
            style.patternFile = "PATTERN.DBB";
            style.cadenceFile = "RESOLUT.DBB";
            break;
    }
    SetChannels(row.instrument, style.instrument);
    Set(style.accompanimentPattern, row.accompanimentPattern);
    Set(style.secondAccompanimentPattern, row.secondAccompanimentPattern);
    Set(style.harmonyType, row.harmonyType);
    Set(style.bassPattern, row.bassPattern);
    Set(style.drumPattern, row.drumPattern);
    Set(style.partASource, row.partASource);
    Set(style.secondPartRhythm, row.secondPartRhythm);
    Set(style.singlePass, row.singlePass);
    Set(style.chordSnapping, row.chordSnapping);
    Set(style.melodyTableMode, row.melodyTableMode);
    Set(style.pedalBassMode, row.pedalBassMode);
    for (const PartRow& p : row.part) {
        if (p.channel < 0 || p.channel >= kChannelCount) continue;
        PartRecord& record = style.part[static_cast<size_t>(p.channel)];
        Set(record[kConsonance], p.consonance);
        Set(record[kRhythmType], p.rhythmType);
        Set(record[kRestMode], p.restMode);
        Set(record[kOrnamentA], p.ornamentA);
        Set(record[kOrnamentB], p.ornamentB);
        Set(record[kCounterMelody], p.counterMelody);
        Set(record[kHighestNote], p.highestNote);
        Set(record[kLowestNote], p.lowestNote);
        Set(record[kPitchAlgorithm], p.pitchAlgorithm);
        Set(record[kTensionMode], p.tensionMode);
        Set(record[kRhythmImitation], p.rhythmImitation);
        Set(record[kIntervalImitation], p.intervalImitation);
        Set(record[kDirectionMode], p.directionMode);
    }
    SetChannels(row.density, style.density);
    SetChannels(row.octaveShift, style.octaveShift);
    // The first entry decides for the whole table, so a kKeep in a later place would be copied as
    // a value.
    if (row.intervalProbability[0] != kKeep) style.intervalProbability = row.intervalProbability;
    if (row.intervalTurn[0] != kKeep) style.intervalTurn = row.intervalTurn;
    for (const MixerRow& m : row.mixer) {
        if (m.channel < 0 || m.channel >= kChannelCount) continue;
        auto& bytes = style.mixer[static_cast<size_t>(m.channel)];
        SetByte(bytes[kMixVolume], m.volume);
        SetByte(bytes[kMixChorus], m.chorus);
        SetByte(bytes[kMixReverb], m.reverb);
        SetByte(bytes[kMixBrightness], m.brightness);
        SetByte(bytes[kMixDoubling], m.doubling);
        SetByte(bytes[kMixPan], m.pan);
        SetByte(bytes[kMixPedal], m.pedal);
    }
    // Before the grid settings, so that a gridMode given in the row wins over one from a preset.
    for (const GridPreset preset : row.presets) ApplyGridPreset(preset, style);
    if (row.fixedFigure) StoreFigure(FixedFigure(), style.patternData);
    Set(style.gridMode, row.gridMode);
    Set(style.gridCarry[0], row.gridCarry[0]);
    Set(style.gridCarry[1], row.gridCarry[1]);
    Set(style.gridStrum[0], row.gridStrum[0]);
    Set(style.gridStrum[1], row.gridStrum[1]);
    // Last, so that the function sees the finished record and nothing overwrites its work.
    if (row.adjust != nullptr) row.adjust(style);
}

}  // namespace tonkura
