/*
 * Turns the TOML text of a pattern file into a PatternDefinition and later picks the form that
 * suits a playing situation. Reading runs from the file through the character check and the parser
 * to the part, the player and then the remaining fields, in that order because each step decides
 * what the next may contain. The helpers return an empty value for bad input and record why in a
 * shared problem list, so one pass can report several faults. Forms and knobs are gathered along
 * the way even when something is wrong. The pattern is handed out only if the list stayed empty.
 */
#include "engine/patterns/PatternFile.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/Files.h"
#include "engine/patterns/PatternLibrary.h"
#include "styles/DataFileProblems.h"
#include "styles/StyleFile.h"

// Pattern files are outside input: a parse failure is a value here, never a throw.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

namespace tonkura {
namespace {

using namespace pattern_file_error;

// This has to stay the index of "rest" in the table below. Steps that no line strikes are filled
// with it.
constexpr int kRestCode = 6;

// The kit's step sounds by the names a Steps or Cycle line uses; the code is the index.
// Kick, snare and hat follow the style's drum sound set.
constexpr std::array<std::string_view, 49> kStepSounds = {
    "",                      // 0: no sound
    "hat",                   // 1
    "kick",                  // 2
    "snare",                 // 3
    "snare_hat",             // 4
    "kick_hat",              // 5
    "rest",                  // 6
    "high_tom",              // 7
    "low_mid_tom",           // 8
    "low_tom",               // 9
    "tambourine",            // 10
    "mute_conga",            // 11
    "open_conga",            // 12
    "low_conga",             // 13
    "china",                 // 14
    "open_hat",              // 15
    "high_bongo",            // 16
    "high_agogo",            // 17
    "low_agogo",             // 18
    "claves",                // 19
    "woodblock",             // 20
    "ride",                  // 21
    "kick_ride",             // 22
    "kick_ride_two",         // 23
    "side_stick",            // 24
    "mute_triangle",         // 25
    "sweep",                 // 26
    "floor_tom",             // 27
    "floor_tom_agogo",       // 28
    "bongo_agogo",           // 29
    "bongo_agogo_floor_tom", // 30
    "vibraslap",             // 31
    "ride_two_twice",        // 32
    "kick_snare",            // 33
    "tambourine_snare",      // 34
    "kick_cowbell",          // 35
    "tambourine_hat",        // 36
    "loose_kick_hat",        // 37
    "snare_cowbell",         // 38
    "tambourine_cowbell",    // 39
    "bell_tree",             // 40
    "open_triangle",         // 41
    "jingle_bell",           // 42
    "hat_claves",            // 43
    "soft_hat_mute_conga",   // 44
    "kick_hat_claves",       // 45
    "hat_conga_claves",      // 46
    "hat_low_kick_cuica",    // 47
    "whistle_hat_kick_cuica" // 48
};

// General MIDI drum notes by the names a Chart line uses.
struct DrumName {
    std::string_view name;
    int note;
};
// The names cover notes 35 to 81 without a gap. Any other MIDI note can be written as note_ with
// its number.
constexpr DrumName kDrumNames[] = {
    {"low_kick", 35},     {"kick", 36},          {"side_stick", 37},   {"snare", 38},        {"clap", 39},
    {"electric_snare", 40}, {"floor_tom", 41},   {"closed_hat", 42},   {"high_floor_tom", 43}, {"pedal_hat", 44},
    {"low_tom", 45},      {"open_hat", 46},      {"low_mid_tom", 47},  {"high_mid_tom", 48}, {"crash", 49},
    {"high_tom", 50},     {"ride", 51},          {"china", 52},        {"ride_bell", 53},    {"tambourine", 54},
    {"splash", 55},       {"cowbell", 56},       {"crash_two", 57},    {"vibraslap", 58},    {"ride_two", 59},
    {"high_bongo", 60},   {"low_bongo", 61},     {"mute_conga", 62},   {"open_conga", 63},   {"low_conga", 64},
    {"high_timbale", 65}, {"low_timbale", 66},   {"high_agogo", 67},   {"low_agogo", 68},    {"cabasa", 69},
    {"maracas", 70},      {"short_whistle", 71}, {"long_whistle", 72}, {"short_guiro", 73},  {"long_guiro", 74},
    {"claves", 75},       {"woodblock", 76},     {"low_woodblock", 77}, {"mute_cuica", 78},  {"open_cuica", 79},
    {"mute_triangle", 80}, {"open_triangle", 81},
};

// The chord tones a stroke names.
struct ToneName {
    std::string_view name;
    char tone;
};
// The letter is what a stroke keeps of its tone. The error text in ReadStroke lists the same names
// and has to be extended together with this table.
constexpr ToneName kToneNames[] = {{"root", 'R'},  {"third", '3'}, {"fifth", '5'}, {"extension", 'E'},
                                   {"top", 'T'},   {"bass", 'B'},  {"sixth", '6'}, {"ninth", '9'}};

// "code_12" or "note_60": a sound by its number where no name fits.
std::optional<int> NumberedName(std::string_view name, std::string_view prefix, int lowest, int highest) {
    // At least one and at most three digits may follow the prefix, so the number stays below 1000
    // and cannot overflow. Leading zeros are accepted: code_007 is 7.
    if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() || name.size() > prefix.size() + 3) {
        return std::nullopt;
    }
    int number = 0;
    for (const char ch : name.substr(prefix.size())) {
        if (ch < '0' || ch > '9') return std::nullopt;
        number = number * 10 + (ch - '0');
    }
    if (number < lowest || number > highest) return std::nullopt;
    return number;
}

std::optional<int> StepSoundCode(std::string_view name) {
    // The search starts at 1 because entry 0 is an empty name, and TOML allows an empty quoted
    // key, which would otherwise match it.
    for (size_t code = 1; code < kStepSounds.size(); ++code) {
        if (kStepSounds[code] == name) return static_cast<int>(code);
    }
    return NumberedName(name, "code_", 1, static_cast<int>(kStepSounds.size()) - 1);
}

std::optional<int> DrumNote(std::string_view name) {
    for (const DrumName& drum : kDrumNames) {
        if (drum.name == name) return drum.note;
    }
    return NumberedName(name, "note_", 0, 127);
}

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Collects what is wrong with the file; the pattern is kept only when nothing is.
class CProblems : public CDataFileProblems {
public:
    // A hostile file could hold thousands of faults; a few say enough.
    CProblems(std::string_view fileName, std::vector<Report>& out)
        : CDataFileProblems(kPatternFileTag, fileName, out, 16) {}
};

std::optional<int> ReadInteger(const toml::node& node, int minimum, int maximum, std::string_view field,
                               CProblems& problems, uint32_t rangeCode = kOutOfRange) {
    // A number written with a decimal point, such as 4.0, is not an integer in TOML and is refused
    // here as the wrong type.
    const auto* value = node.as_integer();
    if (value == nullptr) {
        problems.Add(kWrongType, LineOf(node), field, "数が必要です。");
        return std::nullopt;
    }
    // The range is compared in 64 bits before the value is narrowed, so a huge number is reported
    // instead of wrapping into the allowed range.
    const int64_t number = value->get();
    if (number < minimum || number > maximum) {
        problems.Add(rangeCode, LineOf(node), field,
                     std::to_string(number) + " は " + std::to_string(minimum) + "〜" + std::to_string(maximum) +
                         " の範囲外です。");
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// One of the words a field allows, by its index in the list.
std::optional<int> ReadWord(const toml::node& node, std::initializer_list<std::string_view> words,
                            std::string_view field, CProblems& problems) {
    const auto* value = node.as_string();
    if (value == nullptr) {
        problems.Add(kWrongType, LineOf(node), field, "文字列が必要です。");
        return std::nullopt;
    }
    // Callers turn this index straight into an enumerator or compare it with 0. The order of the
    // words they pass is therefore part of the meaning, and adding a word in the middle shifts
    // those after it.
    int index = 0;
    std::string allowed;
    for (const std::string_view word : words) {
        if (value->get() == word) return index;
        allowed += (index == 0 ? "" : ", ") + std::string(word);
        ++index;
    }
    problems.Add(kOutOfRange, LineOf(node), field, "\"" + value->get() + "\" ではなく " + allowed + " のどれかです。");
    return std::nullopt;
}

// A line's steps: one string, or a list of strings (a measure each) read as one.
std::optional<std::string> ReadSteps(const toml::node& node, std::string_view field, CProblems& problems) {
    std::string steps;
    if (const auto* text = node.as_string()) {
        steps = text->get();
    } else if (const auto* parts = node.as_array()) {
        for (const toml::node& part : *parts) {
            const auto* piece = part.as_string();
            if (piece == nullptr) {
                problems.Add(kWrongType, LineOf(part), field, "拍の並びは文字列です。");
                return std::nullopt;
            }
            steps += piece->get();
            // Joining stops as soon as the limit is passed, so a long list doesn't keep growing
            // the string. The check below then reports it. A list of "x..." and "x.x." reads as
            // "x...x.x.".
            if (steps.size() > static_cast<size_t>(kMaxPatternSteps)) break;
        }
    } else {
        problems.Add(kWrongType, LineOf(node), field, "拍の並びの文字列が必要です。");
        return std::nullopt;
    }
    // An empty list and a list of empty strings end here too, so a successful result has at least
    // one step.
    if (steps.empty()) {
        problems.Add(kWrongCount, LineOf(node), field, "拍がありません。");
        return std::nullopt;
    }
    if (steps.size() > static_cast<size_t>(kMaxPatternSteps)) {
        problems.Add(kTooMany, LineOf(node), field, "拍は " + std::to_string(kMaxPatternSteps) + " までです。");
        return std::nullopt;
    }
    return steps;
}

// One sound row of a form while it is being checked. The name is a view into the parsed table, so
// a row must not outlive that table.
struct SoundLine {
    int line;
    std::string_view name;
    int sound;
    std::string steps;
};

std::optional<Stroke> ReadStroke(const toml::node& node, CProblems& problems) {
    const auto* table = node.as_table();
    if (table == nullptr) {
        problems.Add(kWrongType, LineOf(node), "strokes", "{ at = 0, tone = \"root\", velocity = 64, length = 47 } の形です。");
        return std::nullopt;
    }
    Stroke stroke;
    // Whether a field is present is tracked apart from whether it is good. A field with a bad
    // value has already been reported and is not reported again as missing. The shift has no flag
    // because it may be left out.
    bool at = false, tone = false, velocity = false, length = false, good = true;
    for (const auto& [key, value] : *table) {
        const std::string_view name = key.str();
        std::optional<int> number;
        if (name == "at") {
            at = true;
            number = ReadInteger(value, 0, kMaxCycleTicks - 1, name, problems);
            if (number) stroke.at = *number;
        } else if (name == "shift") {
            number = ReadInteger(value, -48, 48, name, problems);
            if (number) stroke.shift = *number;
        } else if (name == "velocity") {
            velocity = true;
            number = ReadInteger(value, 1, 127, name, problems);
            if (number) stroke.velocity = *number;
        } else if (name == "length") {
            length = true;
            number = ReadInteger(value, 1, kMaxCycleTicks, name, problems);
            if (number) stroke.length = *number;
        } else if (name == "tone") {
            tone = true;
            const auto* text = value.as_string();
            // The end of the table stands for both a value that is not a string and a name that is
            // not listed, so one message covers both.
            const auto found = text == nullptr ? std::end(kToneNames)
                                               : std::find_if(std::begin(kToneNames), std::end(kToneNames),
                                                              [&](const ToneName& t) { return t.name == text->get(); });
            if (found == std::end(kToneNames)) {
                problems.Add(kOutOfRange, LineOf(value), name,
                             "root, third, fifth, extension, top, bass, sixth, ninth のどれかです。");
                good = false;
            } else {
                stroke.tone = found->tone;
            }
            // The tone sets no number, so it must skip the test at the end of the loop, which
            // would count it as bad.
            continue;
        } else {
            problems.Add(kUnknownField, LineOf(value), name, "この名前の項目はありません。");
            good = false;
            continue;
        }
        if (!number) good = false;
    }
    if (!at || !tone || !velocity || !length) {
        problems.Add(kWrongCount, LineOf(node), "strokes", "at, tone, velocity, length がそろっていません。");
        return std::nullopt;
    }
    // By now the reason is on record, so the stroke is dropped without another message.
    if (!good) return std::nullopt;
    return stroke;
}

// Second pass over a form of strokes: ReadForm has already taken the feel, meter and density
// fields from the same table. A new shared field has to be named in both functions, or it is
// reported here as unknown.
void ReadStrokeForm(const toml::table& table, PatternDefinition& pattern, PatternForm& form, CProblems& problems) {
    bool cycleGiven = false;
    bool strokesGiven = false;
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        if (name == "cycle_ticks") {
            cycleGiven = true;
            if (const auto v = ReadInteger(node, 1, kMaxCycleTicks, name, problems)) form.cycleTicks = *v;
        } else if (name == "strokes") {
            // Set before the list is checked, so a bad list gives one message and not a second one
            // about missing strokes.
            strokesGiven = true;
            const auto* strokes = node.as_array();
            if (strokes == nullptr || strokes->empty()) {
                problems.Add(kWrongCount, LineOf(node), name, "打つ音の表が必要です。");
                continue;
            }
            if (strokes->size() > static_cast<size_t>(kMaxPatternStrokes)) {
                problems.Add(kTooMany, LineOf(node), name, "打つ音は " + std::to_string(kMaxPatternStrokes) + " までです。");
                continue;
            }
            for (const toml::node& stroke : *strokes) {
                // A stroke that fails is left out and the rest are still read, so one pass shows
                // the faults of several strokes. The recorded problem keeps the shortened form
                // from being handed out.
                if (auto read = ReadStroke(stroke, problems)) form.strokes.push_back(*read);
            }
        } else if (name != "feel" && name != "meter" && name != "density_above" && name != "density_at_most") {
            problems.Add(kUnknownField, LineOf(node), name, "この名前の項目はありません。");
        }
    }
    if (!cycleGiven) problems.Add(kWrongCount, form.line, "cycle_ticks", "くり返しの長さ (ティック) がありません。");
    if (!strokesGiven) problems.Add(kWrongCount, form.line, "strokes", "打つ音がありません。");
    // The form is moved away here, so the caller must not use it afterwards. ReadForm returns
    // right after this call.
    pattern.forms.push_back(std::move(form));
}

// Reads one form table for any player that is not code. Fields are collected first, because the
// table can give a sound before its step length, and the checks across rows run after the loop.
// For strokes this loop takes only the conditions and ReadStrokeForm does the rest.
void ReadForm(const toml::table& table, PatternPlayKind player, PatternDefinition& pattern, CProblems& problems) {
    PatternForm form;
    form.line = LineOf(table);
    std::vector<SoundLine> sounds;
    bool stepGiven = false;
    const bool strokes = player == PatternPlayKind::Strokes;
    // Remembered so that a form left without rows can tell whether this table already produced a
    // message.
    const int problemsBefore = problems.count();
    for (const auto& [key, node] : table) {
        const std::string_view name = key.str();
        if (strokes && name != "feel" && name != "meter" && name != "density_above" && name != "density_at_most") {
            continue;  // read below
        }
        if (name == "feel") {
            if (const auto v = ReadWord(node, {"straight", "triplet"}, name, problems)) {
                form.feel = *v == 0 ? PatternFeel::Straight : PatternFeel::Triplet;
            }
        } else if (name == "meter") {
            if (const auto v = ReadWord(node, {"three", "four"}, name, problems)) {
                form.meter = *v == 0 ? PatternMeter::Three : PatternMeter::Four;
            }
        } else if (name == "density_above") {
            if (const auto v = ReadInteger(node, 0, 255, name, problems)) form.densityAbove = *v;
        } else if (name == "density_at_most") {
            if (const auto v = ReadInteger(node, 0, 255, name, problems)) form.densityAtMost = *v;
        } else if (name == "step_ticks") {
            // Giving a bad value still counts as giving one, so the field is not reported as
            // missing as well.
            stepGiven = true;
            if (const auto v = ReadInteger(node, 1, kMaxPatternStepTicks, name, problems)) form.stepTicks = *v;
        } else if (name == "off_beat_start") {
            const auto* value = node.as_boolean();
            // The field is refused for every player but steps, even with a proper true or false,
            // and shares the message for a wrong type.
            if (value == nullptr || player != PatternPlayKind::Steps) {
                problems.Add(kWrongType, LineOf(node), name, "steps の型で true か false です。");
            } else {
                form.offBeatStart = value->get();
            }
        } else {
            // Any key that is not a known field is taken as a sound. The same word means different
            // numbers by player: kick is note 36 in a chart and code 2 elsewhere.
            const std::optional<int> sound = player == PatternPlayKind::Chart ? DrumNote(name) : StepSoundCode(name);
            if (!sound) {
                problems.Add(kUnknownField, LineOf(node), name, "この名前の音や項目はありません。");
                continue;
            }
            // The limit is tested before the steps are read, so further rows cost no memory for
            // their strings.
            if (sounds.size() >= static_cast<size_t>(kMaxPatternLines)) {
                problems.Add(kTooMany, LineOf(node), name, "音の行は " + std::to_string(kMaxPatternLines) + " までです。");
                continue;
            }
            if (auto steps = ReadSteps(node, name, problems)) {
                sounds.push_back({LineOf(node), name, *sound, std::move(*steps)});
            }
        }
    }
    if (strokes) {
        ReadStrokeForm(table, pattern, form, problems);
        return;
    }
    if (!stepGiven) problems.Add(kWrongCount, form.line, "step_ticks", "一拍の長さ (ティック) がありません。");
    if (sounds.empty()) {
        // A line already reported is not also reported missing.
        if (problems.count() == problemsBefore) problems.Add(kWrongCount, form.line, "form", "音の行がありません。");
        pattern.forms.push_back(std::move(form));
        return;
    }
    // Notes on one tick are written in the order of the lines.
    std::sort(sounds.begin(), sounds.end(), [](const SoundLine& a, const SoundLine& b) { return a.line < b.line; });
    // The first row in the file sets the length that the others must match. It is at least 1
    // because ReadSteps refuses empty rows. The sort above is needed for this, since toml++ walks
    // a table by key and not by line.
    const size_t length = sounds.front().steps.size();
    for (const SoundLine& sound : sounds) {
        if (sound.steps.size() != length) {
            problems.Add(kWrongCount, sound.line, sound.name,
                         std::to_string(sound.steps.size()) + " 拍ですが、最初の行は " + std::to_string(length) +
                             " 拍です。");
            return;
        }
        // The marks depend on the player: only a program can hold a sound with '-', and only a
        // chart has three different marks for a struck step.
        const std::string_view marks = player == PatternPlayKind::Chart     ? std::string_view("Xxo.")
                                       : player == PatternPlayKind::Program ? std::string_view("x-.")
                                                                            : std::string_view("x.");
        // Steps are counted from 1 in the message: in "x.y" the fault is at step 3.
        if (const size_t bad = sound.steps.find_first_not_of(marks); bad != std::string::npos) {
            problems.Add(kOutOfRange, sound.line, sound.name,
                         std::to_string(bad + 1) + " 拍目の印は " + std::string(marks) + " のどれかです。");
            return;
        }
    }
    if (player == PatternPlayKind::Chart) {
        // Chart rows are kept whole and may strike on the same step, so the overlap tests of the
        // other players are not made here.
        for (SoundLine& sound : sounds) form.lines.push_back({sound.sound, std::move(sound.steps)});
    } else if (player == PatternPlayKind::Program) {
        // Each step belongs to at most one line: struck there ('x') or held from before ('-').
        std::vector<int> owner(length, 0);
        // For each step, owner holds the code of a sound struck there, -1 for one held over, or 0
        // when the step is free.
        for (const SoundLine& sound : sounds) {
            for (size_t step = 0; step < length; ++step) {
                const char mark = sound.steps[step];
                if (mark == '.') continue;
                // A hold needs a strike or another hold just before it in the same row, so "x--."
                // is accepted and ".-" is not. It also cannot open the form, so nothing is held
                // over from the end of the cycle.
                if (mark == '-' && (step == 0 || sound.steps[step - 1] == '.')) {
                    problems.Add(kOutOfRange, sound.line, sound.name,
                                 std::to_string(step + 1) + " 拍目の - の前に伸ばす音がありません。");
                    return;
                }
                if (owner[step] != 0) {
                    problems.Add(kOutOfRange, sound.line, sound.name,
                                 std::to_string(step + 1) + " 拍目にはもう別の音があります。一拍に一つの音です。");
                    return;
                }
                owner[step] = mark == 'x' ? sound.sound : -1;
            }
        }
        // Joins each strike with its holds into one code and a length in steps. A kick row "x--."
        // with a snare row "...x" gives codes 2 and 3 with units 3 and 1. Free steps are not
        // joined: "x-.." gives three entries, the last two being rests of one step. The pass never
        // starts on a held step, because the checks above put each hold right behind its own
        // strike, and the units add up to the row length.
        for (size_t step = 0; step < length;) {
            size_t held = 1;
            while (owner[step] > 0 && step + held < length && owner[step + held] == -1) ++held;
            form.codes.push_back(owner[step] > 0 ? owner[step] : kRestCode);
            form.units.push_back(static_cast<int>(held));
            step += held;
        }
    } else {
        form.codes.assign(length, kRestCode);
        // Kept apart from the codes because a row may itself be named rest. Its code equals the
        // filling, so the code alone could not show that the step is taken.
        std::vector<bool> taken(length, false);
        for (const SoundLine& sound : sounds) {
            for (size_t step = 0; step < length; ++step) {
                if (sound.steps[step] != 'x') continue;
                if (taken[step]) {
                    problems.Add(kOutOfRange, sound.line, sound.name,
                                 std::to_string(step + 1) + " 拍目にはもう別の音があります。一拍に一つの音です。");
                    return;
                }
                taken[step] = true;
                form.codes[step] = sound.sound;
            }
        }
    }
    // The earlier returns skip this line, and each of them has recorded a problem first, so a form
    // missing from the list never goes unnoticed.
    pattern.forms.push_back(std::move(form));
}

// A player that names a pattern in code of the file's part: "bass_13".
std::optional<int> CodeRoutine(std::string_view player, PatternPart part) {
    // The part's own name is the prefix, so a drum file cannot name a bass routine. The number
    // must also be found in the list of code patterns, which ReadKnobs relies on.
    const std::string prefix = std::string(PatternPartName(part)) + "_";
    const std::optional<int> number = NumberedName(player, prefix, 1, kMaxPatternNumber);
    if (!number || FindPatternEntry(CodePatterns(part), *number) == nullptr) return std::nullopt;
    return number;
}

void ReadKnobs(const toml::node& node, PatternDefinition& pattern, CProblems& problems) {
    const auto* table = node.as_table();
    if (table == nullptr) {
        problems.Add(kWrongType, LineOf(node), "knobs", "[knobs] の表が必要です。");
        return;
    }
    // The result is used without a null test. That holds because knobs are read only for a code
    // player, whose routine CodeRoutine has already found in this same list.
    const std::span<const KnobDeclaration> declarations = FindPatternEntry(CodePatterns(pattern.part), pattern.routine)->knobs;
    for (const auto& [key, value] : *table) {
        const std::string_view name = key.str();
        const KnobDeclaration* declared = FindKnob(declarations, name);
        if (declared == nullptr) {
            problems.Add(kUnknownField, LineOf(value), name, "このパターンにこの名前のつまみはありません。");
            continue;
        }
        PatternKnob knob{std::string(name), {}, LineOf(value)};
        // The number of defaults decides how the knob is written. With one default it is a plain
        // number, and [5] is refused. With three it must be a list of exactly three numbers.
        if (declared->defaults.size() == 1) {
            if (const auto v = ReadInteger(value, declared->minimum, declared->maximum, name, problems)) knob.values.push_back(*v);
        } else {
            const auto* list = value.as_array();
            if (list == nullptr || list->size() != declared->defaults.size()) {
                problems.Add(kWrongCount, LineOf(value), name,
                             "値は " + std::to_string(declared->defaults.size()) + " 個の数の並びです。");
                continue;
            }
            for (const toml::node& element : *list) {
                if (const auto v = ReadInteger(element, declared->minimum, declared->maximum, name, problems)) knob.values.push_back(*v);
            }
        }
        // A list with a bad element comes out too short and is dropped, so a stored knob has as
        // many values as its declaration.
        if (knob.values.size() == declared->defaults.size()) pattern.knobs.push_back(std::move(knob));
    }
}

}  // namespace

// These words double as the prefix of code players, as in bass_13, and match the words accepted
// for the part field. Changing one here changes which files can be read.
std::string_view PatternPartName(PatternPart part) {
    switch (part) {
        case PatternPart::Drums: return "drums";
        case PatternPart::Accompaniment: return "accompaniment";
        case PatternPart::Bass: return "bass";
    }
    return "";
}

PatternFileContents ReadPatternText(std::string_view text, std::string_view fileName) {
    PatternFileContents contents;
    CProblems problems(fileName, contents.problems);
    const TomlAsciiText ascii = TomlAscii(text);
    if (ascii.badLine > 0) {
        problems.Add(kSyntax, ascii.badLine, {}, "UTF-8 でない文字か、文字列とコメントの外に ASCII 以外の文字があります。");
        return contents;
    }
    toml::parse_result parsed = toml::parse(ascii.text, fileName);
    // With exceptions turned off, the parse result holds either a table or an error, so it has to
    // be tested before table() is called.
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        problems.Add(kSyntax, static_cast<int>(error.source().begin.line), {}, std::string(error.description()));
        return contents;
    }
    const toml::table& root = parsed.table();
    PatternDefinition pattern;
    pattern.file = std::string(fileName);

    // The part comes first because the names of code players and the choice of allowed players
    // depend on it. Without a valid part, reading stops, since later messages would rest on a
    // guess.
    if (const toml::node* part = root.get("part")) {
        const auto v = ReadWord(*part, {"drums", "accompaniment", "bass"}, "part", problems);
        if (!v) return contents;
        // The position in the word list becomes the enumerator, so the list and the enum must keep
        // the same order.
        pattern.part = static_cast<PatternPart>(*v);
    } else {
        problems.Add(kBadPart, 1, "part", "part (drums, accompaniment, bass) がありません。");
        return contents;
    }
    if (const toml::node* player = root.get("player")) {
        const auto* name = player->as_string();
        // Code names are tried before the plain words. A name such as drums_ with an unlisted
        // number falls through to ReadWord, which reports it along with the words allowed. A value
        // that is not a string takes the same way and gets the message for a wrong type.
        const std::optional<int> routine = name != nullptr ? CodeRoutine(name->get(), pattern.part) : std::nullopt;
        if (routine) {
            pattern.player = PatternPlayKind::Code;
            pattern.routine = *routine;
        } else if (pattern.part == PatternPart::Bass) {
            problems.Add(kBadPart, LineOf(*player), "player", "bass はコードのパターン（bass_1 など）で弾きます。");
            return contents;
        } else {
            const auto v = ReadWord(*player, {"steps", "cycle", "chart", "program", "strokes"}, "player", problems);
            if (!v) return contents;
            pattern.player = static_cast<PatternPlayKind>(*v);
        }
        // Drums play steps, accompaniments strokes of chord tones.
        if (pattern.player != PatternPlayKind::Code &&
            (pattern.player == PatternPlayKind::Strokes) != (pattern.part == PatternPart::Accompaniment)) {
            // Reached when drums ask for strokes or an accompaniment for anything else. Bass does
            // not come this far without a code player, because it has returned above.
            problems.Add(kBadPart, LineOf(*player), "player",
                         pattern.part == PatternPart::Accompaniment ? "accompaniment は strokes で弾きます。"
                                                                    : "drums は steps, cycle, chart, program のどれかです。");
            return contents;
        }
    } else {
        problems.Add(kWrongCount, 1, "player", "player (steps, cycle, chart, program, strokes) がありません。");
        return contents;
    }
    if (const toml::node* number = root.get("number")) {
        pattern.line = LineOf(*number);
        // A number outside the range gets the code for a bad pattern number in place of the
        // general one. From here on a fault no longer ends the reading, so the remaining fields
        // are still checked.
        if (const auto v = ReadInteger(*number, 1, kMaxPatternNumber, "number", problems, kBadNumber)) pattern.number = *v;
    } else {
        problems.Add(kBadNumber, 1, "number", "パターン番号がありません。");
    }
    if (const toml::node* description = root.get("description")) {
        const auto* value = description->as_string();
        // The limit counts bytes and not characters. Japanese text mostly takes three bytes a
        // character in UTF-8, so about 85 of them fit.
        if (value == nullptr || value->get().empty() || value->get().size() > 256) {
            problems.Add(kWrongType, LineOf(*description), "description", "1〜256 バイトの文字列が必要です。");
        } else {
            pattern.description = value->get();
        }
    } else {
        problems.Add(kWrongCount, 1, "description", "説明の一行がありません。");
    }
    for (const auto& [key, node] : root) {
        const std::string_view name = key.str();
        if (name == "part" || name == "player" || name == "number" || name == "description") continue;
        // For other players a knobs table falls through to the test below and is reported as an
        // unknown field.
        if (name == "knobs" && pattern.player == PatternPlayKind::Code) {
            ReadKnobs(node, pattern, problems);
            continue;
        }
        if (name != "form" || pattern.player == PatternPlayKind::Code) {
            problems.Add(kUnknownField, LineOf(node), name, "この名前の項目はありません。");
            continue;
        }
        const auto* forms = node.as_array();
        // A form written with single brackets is a table and not a list of tables, so it is
        // refused here even if its content is right.
        if (forms == nullptr || forms->empty()) {
            problems.Add(kWrongType, LineOf(node), name, "[[form]] の表が必要です。");
            continue;
        }
        if (forms->size() > static_cast<size_t>(kMaxPatternForms)) {
            problems.Add(kTooMany, LineOf(node), name, "形は " + std::to_string(kMaxPatternForms) + " までです。");
            continue;
        }
        for (const toml::node& form : *forms) {
            const auto* table = form.as_table();
            if (table == nullptr) {
                problems.Add(kWrongType, LineOf(form), name, "[[form]] の表が必要です。");
                continue;
            }
            ReadForm(*table, pattern.player, pattern, problems);
        }
    }
    // Said only when nothing else is wrong, because a form that failed its checks can also leave
    // this list empty.
    if (pattern.forms.empty() && pattern.player != PatternPlayKind::Code && problems.count() == 0) {
        problems.Add(kWrongCount, 1, "form", "[[form]] がありません。");
    }
    if (problems.count() == 0) contents.pattern = std::move(pattern);
    return contents;
}

// The local result is returned only when the file gives no text. Otherwise ReadPatternText builds
// its own, with the bare file name in its messages and not the whole path. The size limit is
// passed to the read, ahead of the parsing.
PatternFileContents ReadPatternFile(const std::string& path) {
    const std::string name = FileNameOfPath(path);
    PatternFileContents contents;
    CProblems problems(name, contents.problems);
    const std::optional<std::string> text =
        ReadDataFileText(path, kMaxPatternFileBytes, {kCannotRead, kTooLarge}, problems);
    if (!text) return contents;
    return ReadPatternText(*text, name);
}

// The first form that fits wins, in the order of the file, so a form with narrow conditions has to
// stand before a general one. Feel and meter bind only when set to one of the two tested values,
// and a negative density bound is no bound. A form with density_above 40 and density_at_most 80
// plays from 41 to 80, so neighbouring bands can share a number without overlapping. Time class 1
// is the one that takes forms in three.
const PatternForm* ChooseForm(const PatternDefinition& pattern, bool triplet, int timeClass, int density) {
    for (const PatternForm& form : pattern.forms) {
        if (form.feel == PatternFeel::Straight && triplet) continue;
        if (form.feel == PatternFeel::Triplet && !triplet) continue;
        if (form.meter == PatternMeter::Three && timeClass != 1) continue;
        if (form.meter == PatternMeter::Four && timeClass == 1) continue;
        if (form.densityAbove >= 0 && density <= form.densityAbove) continue;
        if (form.densityAtMost >= 0 && density > form.densityAtMost) continue;
        // The pointer leads into the pattern's own list and is good only as long as that list is
        // neither changed nor destroyed.
        return &form;
    }
    // The forms need not cover every case, so callers have to expect null.
    return nullptr;
}

}  // namespace tonkura
