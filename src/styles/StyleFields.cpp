/*
 * Holds the table that ties each field name of a style file to its limits and to small functions
 * that read or write the value in a record. The style file reader finds a row by name and scope
 * and the writer loops over the rows, both reaching the record through those functions, so a new
 * row is accepted and written without further code there. Row order matters: it sets the order of
 * the written fields, and the part record fields are recognised as one unbroken range. The grid
 * block names and the test for the fixed figure serve the same reader and writer.
 */
#include "styles/StyleFields.h"

#include <array>

#include "styles/DrawFigure.h"

namespace tonkura {
namespace {

using Params = StyleParams;

// No range check is made: a negative index would become a huge size_t, so callers must have
// checked the channel or list index before.
constexpr size_t At(int index) { return static_cast<size_t>(index); }

// Accessors for one member: SCALAR for an int32_t of the record, LIST for a std::array of
// int32_t, TEXT for a string.
#define SCALAR(member)                                                          \
    [](const Params& s, int, int) -> int32_t { return s.member; },              \
        [](Params& s, int, int, int32_t v) { s.member = v; }, nullptr, nullptr
// The channel argument is ignored, as it is for SCALAR, so callers may pass 0 for a field of the
// style itself.
#define LIST(member)                                                            \
    [](const Params& s, int, int i) -> int32_t { return s.member[At(i)]; },     \
        [](Params& s, int, int i, int32_t v) { s.member[At(i)] = v; }, nullptr, nullptr
// The number accessors are null here, and the text accessors are null in the other macros. A
// caller must therefore look at the field's type before it calls one.
#define TEXT(member)                                                            \
    nullptr, nullptr, [](const Params& s) -> const std::string& { return s.member; }, \
        [](Params& s, std::string v) { s.member = std::move(v); }
// The value is cut to a byte, so a row that uses this must keep its maximum at 255 or below; 256
// would be stored as 0.
#define MIXER(byte)                                                                       \
    [](const Params& s, int c, int) -> int32_t { return s.mixer[At(c)][At(byte)]; },      \
        [](Params& s, int c, int, int32_t v) { s.mixer[At(c)][At(byte)] = static_cast<uint8_t>(v); }, nullptr, nullptr
// Stored without the cast that MIXER makes; the range of rhythm_type goes to 256, one past what a
// byte holds.
#define PART(field)                                                                      \
    [](const Params& s, int c, int) -> int32_t { return s.part[At(c)][At(field)]; },     \
        [](Params& s, int c, int, int32_t v) { s.part[At(c)][At(field)] = v; }, nullptr, nullptr

constexpr FieldType kInt = FieldType::Integer;
constexpr FieldType kList = FieldType::IntegerList;
constexpr FieldType kText = FieldType::Text;
constexpr FieldScope kStyle = FieldScope::Style;
constexpr FieldScope kChannel = FieldScope::Channel;
// Text limits count UTF-8 bytes, not characters: 1024 bytes hold 341 Japanese characters of three
// bytes each.
constexpr int32_t kTextBytes = 1024;
// The file name rows also have a minimum of 1, so an empty string is refused; leaving the field
// out is the way to keep the default.
constexpr int32_t kFileNameBytes = 64;
constexpr int32_t kPatternNumbers = 255;

// Names as a musician reads them; the order is the order the writer uses.
const StyleField kFields[] = {
    {"english_name", kText, kStyle, 0, kTextBytes, 1, 0, TEXT(englishName)},
    {"japanese_name", kText, kStyle, 0, kTextBytes, 1, 0, TEXT(japaneseName)},
    {"description", kText, kStyle, 0, kTextBytes, 1, 0, TEXT(description)},
    {"microseconds_per_quarter", kInt, kStyle, 100000, 3000000, 1, 0, SCALAR(microsecondsPerQuarter)},
    {"time_class", kInt, kStyle, 0, 2, 1, 0, SCALAR(timeClass)},
    {"rhythm_feel", kInt, kStyle, 0, 3, 1, 0, SCALAR(rhythmFeel)},
    {"key_mode", kInt, kStyle, 1, 2, 1, 0, SCALAR(keyMode)},
    {"target_measures", kInt, kStyle, 1, 682, 1, 0, SCALAR(targetMeasures)},
    {"scale_type", kInt, kStyle, 0, 255, 1, 0, SCALAR(scaleType)},
    {"key_pitch_class", kInt, kStyle, 0, 11, 1, 0, SCALAR(keyPitchClass)},
    {"pattern_variant", kInt, kStyle, 0, 255, 1, 0, SCALAR(patternVariant)},
    {"pattern_file", kText, kStyle, 1, kFileNameBytes, 1, 0, TEXT(patternFile)},
    {"cadence_file", kText, kStyle, 1, kFileNameBytes, 1, 0, TEXT(cadenceFile)},
    {"accompaniment_pattern", kInt, kStyle, 0, kPatternNumbers, 1, 0, SCALAR(accompanimentPattern)},
    {"second_accompaniment_pattern", kInt, kStyle, 0, kPatternNumbers, 1, 0, SCALAR(secondAccompanimentPattern)},
    {"harmony_type", kInt, kStyle, 0, kPatternNumbers, 1, 0, SCALAR(harmonyType)},
    {"bass_pattern", kInt, kStyle, 0, kPatternNumbers, 1, 0, SCALAR(bassPattern)},
    {"drum_pattern", kInt, kStyle, 0, kPatternNumbers, 1, 0, SCALAR(drumPattern)},
    {"part_a_source", kInt, kStyle, 0, kPatternNumbers, 1, 0, SCALAR(partASource)},
    {"second_part_rhythm", kInt, kStyle, 0, kPatternNumbers, 1, 0, SCALAR(secondPartRhythm)},
    {"single_pass", kInt, kStyle, 0, 1, 1, 0, SCALAR(singlePass)},
    {"chord_snapping", kInt, kStyle, 0, 255, 1, 0, SCALAR(chordSnapping)},
    {"arrangement_mode", kInt, kStyle, 0, 255, 1, 0, SCALAR(arrangementMode)},
    {"transpose_flag", kInt, kStyle, 0, 1, 1, 0, SCALAR(transposeFlag)},
    {"melody_table_mode", kInt, kStyle, 0, 255, 1, 0, SCALAR(melodyTableMode)},
    {"pedal_bass_mode", kInt, kStyle, 0, 255, 1, 0, SCALAR(pedalBassMode)},
    {"custom_scale", kText, kStyle, 0, 16, 1, 0, TEXT(customScale)},
    {"melody_table_flags", kList, kStyle, 0, 255, 4, 0, LIST(melodyTableFlags)},
    {"interval_probability", kList, kStyle, 0, 100, 8, 0, LIST(intervalProbability)},
    {"interval_turn", kList, kStyle, -100, 100, 8, 0, LIST(intervalTurn)},
    {"reserved_table", kList, kStyle, 0, 255, 11, 0, LIST(reservedTable)},
    {"grid_mode", kInt, kStyle, 0, 2, 1, 0, SCALAR(gridMode)},
    {"grid_carry", kList, kStyle, 0, 255, 2, 0, LIST(gridCarry)},
    {"grid_strum", kList, kStyle, 0, 255, 2, 0, LIST(gridStrum)},
    {"fixed_figure", FieldType::Flag, kStyle, 0, 1, 1, 0,
     [](const Params& s, int, int) -> int32_t { return HoldsFixedFigure(s) ? 1 : 0; },
     [](Params& s, int, int, int32_t v) {
         // True overwrites the whole pattern data, while false leaves it alone, because a record
         // without the flag keeps whatever figure it already has.
         if (v != 0) StoreFigure(FixedFigure(), s.patternData);
     },
     nullptr, nullptr},

    // One [[style.channel]] table a channel.
    {"instrument", kInt, kChannel, 0, kPartOff, 1, kChannelCount,
     [](const Params& s, int c, int) -> int32_t { return s.instrument[At(c)]; },
     [](Params& s, int c, int, int32_t v) { s.instrument[At(c)] = v; }, nullptr, nullptr},
    {"volume", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixVolume)},
    {"chorus", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixChorus)},
    {"reverb", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixReverb)},
    {"brightness", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixBrightness)},
    {"attack", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixAttack)},
    {"decay", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixDecay)},
    {"release", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixRelease)},
    {"resonance", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixResonance)},
    {"pan", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixPan)},
    {"doubling_ticks", kInt, kChannel, 0, 255, 1, kChannelCount, MIXER(kMixDoubling)},
    {"pedal", kInt, kChannel, 0, 127, 1, kChannelCount, MIXER(kMixPedal)},
    {"mixer_11", kInt, kChannel, 0, 255, 1, kChannelCount, MIXER(11)},
    {"mixer_12", kInt, kChannel, 0, 255, 1, kChannelCount, MIXER(12)},
    {"mixer_13", kInt, kChannel, 0, 255, 1, kChannelCount, MIXER(13)},
    {"mixer_14", kInt, kChannel, 0, 255, 1, kChannelCount, MIXER(14)},
    {"mixer_15", kInt, kChannel, 0, 255, 1, kChannelCount, MIXER(15)},
    {"consonance", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kConsonance)},
    {"rhythm_type", kInt, kChannel, 0, 256, 1, kChannelCount, PART(kRhythmType)},
    {"rest_mode", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kRestMode)},
    {"part_3", kInt, kChannel, 0, 255, 1, kChannelCount, PART(3)},
    {"ornament_a", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kOrnamentA)},
    {"ornament_b", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kOrnamentB)},
    {"counter_melody", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kCounterMelody)},
    {"highest_note", kInt, kChannel, 0, 127, 1, kChannelCount, PART(kHighestNote)},
    {"lowest_note", kInt, kChannel, 0, 127, 1, kChannelCount, PART(kLowestNote)},
    {"pitch_algorithm", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kPitchAlgorithm)},
    {"tension_mode", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kTensionMode)},
    {"rhythm_imitation", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kRhythmImitation)},
    {"interval_imitation", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kIntervalImitation)},
    {"direction_mode", kInt, kChannel, 0, 255, 1, kChannelCount, PART(kDirectionMode)},
    {"part_14", kInt, kChannel, 0, 255, 1, kChannelCount, PART(14)},
    {"density", kInt, kChannel, 0, 200, 1, kDensityChannels,
     [](const Params& s, int c, int) -> int32_t { return s.density[At(c)]; },
     [](Params& s, int c, int, int32_t v) { s.density[At(c)] = v; }, nullptr, nullptr},
    {"octave_shift", kInt, kChannel, -4, 4, 1, kOctaveShiftChannels,
     [](const Params& s, int c, int) -> int32_t { return s.octaveShift[At(c)]; },
     [](Params& s, int c, int, int32_t v) { s.octaveShift[At(c)] = v; }, nullptr, nullptr},
};

#undef SCALAR
#undef LIST
#undef TEXT
#undef MIXER
#undef PART

// A name's place here is its index into rhythmGrid, so the order must agree with constants such as
// kGridDrums. Swapping two names would load the blocks of existing files into each other's place.
constexpr std::array<std::string_view, kGridBlocks> kBlockNames = {"accompaniment", "second_accompaniment", "drums",
                                                                   "bass", "accompaniment_b"};

}  // namespace

// The view and the pointers from FindStyleField lead into static storage and stay valid for the
// whole run.
std::span<const StyleField> StyleFields() { return kFields; }

// The scope is part of the key, so a channel field inside a style's own table is not found, and
// the reader reports it as unknown. Names must match exactly, including case.
const StyleField* FindStyleField(std::string_view name, FieldScope scope) {
    for (const StyleField& field : kFields) {
        if (field.scope == scope && field.name == name) return &field;
    }
    return nullptr;
}

// Compares addresses in the table, so the argument must be a row of the table itself and not a
// copy. The rows from consonance to part_14 must stay together: a row put between them would count
// as part of the part record, and the writer could then leave it out for channel 4. density, which
// follows part_14, is outside.
bool IsPartRecordField(const StyleField& field) {
    const StyleField* first = FindStyleField("consonance", FieldScope::Channel);
    const StyleField* last = FindStyleField("part_14", FieldScope::Channel);
    return &field >= first && &field <= last;
}

// An index outside the blocks gives an empty view instead of reading past the array.
std::string_view GridBlockName(int block) {
    return block >= 0 && block < kGridBlocks ? kBlockNames[At(block)] : std::string_view{};
}

int GridBlockIndexOf(std::string_view name) {
    for (int block = 0; block < kGridBlocks; ++block) {
        if (kBlockNames[At(block)] == name) return block;
    }
    return -1;
}

// Judges by the bytes, not by how they got there. The 13 triples fill 39 of the 96 bytes and the
// rest must be zero, so a longer figure that begins with the same triples does not match.
bool HoldsFixedFigure(const StyleParams& style) {
    std::array<uint8_t, kPatternDataBytes> fixed{};
    StoreFigure(FixedFigure(), fixed);
    return style.patternData == fixed;
}

}  // namespace tonkura
