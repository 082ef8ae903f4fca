#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Report.h"
#include "engine/patterns/PatternKnobs.h"

namespace tonkura {

inline constexpr std::string_view kPatternFileTag = "PATF";

namespace pattern_file_error {
inline constexpr uint32_t kSyntax = 0x5F000101;        // not TOML
inline constexpr uint32_t kUnknownField = 0x5F000102;  // a field or sound name the reader does not know
inline constexpr uint32_t kWrongType = 0x5F000103;     // a text where a number belongs, ...
inline constexpr uint32_t kOutOfRange = 0x5F000104;    // a value outside its range, a mark it does not know
inline constexpr uint32_t kWrongCount = 0x5F000105;    // lines of different lengths, an empty form
inline constexpr uint32_t kBadNumber = 0x5F000106;     // missing, outside 1..255, or taken
inline constexpr uint32_t kTooLarge = 0x5F000107;      // a file past the size bound
inline constexpr uint32_t kTooMany = 0x5F000108;       // more forms, lines or steps than allowed
inline constexpr uint32_t kCannotRead = 0x5F000109;    // missing or unreadable file
inline constexpr uint32_t kBadPart = 0x5F00010A;       // no part, or one that takes no file
}  // namespace pattern_file_error

// Bounds on a file from outside.
inline constexpr size_t kMaxPatternFileBytes = 64 * 1024;
inline constexpr int kMaxPatternForms = 16;
inline constexpr int kMaxPatternLines = 24;    // sound lines of one form
inline constexpr int kMaxPatternSteps = 256;   // steps of one line
inline constexpr int kMaxPatternNumber = 255;  // as a style's pattern fields allow
inline constexpr int kMaxPatternStepTicks = 384;
inline constexpr int kMaxPatternStrokes = 64;
inline constexpr int kMaxCycleTicks = 3072;  // eight measures

enum class PatternPart : uint8_t { Drums, Accompaniment, Bass };

// How a drum pattern's steps are played:
//   Steps  a step table from the start of every chord entry (the kit's step sounds);
//   Cycle  the same sounds, but running on across chord entries and restarting at each section;
//   Chart  a drummer's chart of General MIDI drum notes, measure by measure from the song's start;
//   Program  step sounds that may be held over several steps ('-'), running on across chord
//            entries and starting again with each section.
// and how an accompaniment's are:
//   Strokes  chord tones struck at written ticks of a cycle that starts again with every chord.
// and any part's:
//   Code  a pattern written in code ("bass_13": bass pattern 13's), with the knobs of the file.
enum class PatternPlayKind : uint8_t { Steps, Cycle, Chart, Program, Strokes, Code };

enum class PatternFeel : uint8_t { Any, Straight, Triplet };
enum class PatternMeter : uint8_t { Any, Three, Four };  // Four: every meter but three-four

// One line of a chart: a drum note and its marks ('X' accent, 'x' stroke, 'o' ghost, '.' rest).
struct ChartLine {
    int note = 0;
    std::string marks;
    bool operator==(const ChartLine&) const = default;
};

// One stroke of an accompaniment: where in the cycle it falls (ticks, 96 a beat), the chord
// tone ('R' root, '3' third, '5' fifth, 'E' extension, 'T' top, 'B' bass, '6' sixth, '9'
// ninth), a shift in semitones, its velocity and length.
struct Stroke {
    int at = 0;
    char tone = 'R';
    int shift = 0;
    int velocity = 64;
    int length = 0;
    bool operator==(const Stroke&) const = default;
};

// One way of playing a pattern, chosen by the song's feel, meter and the channel's density.
struct PatternForm {
    PatternFeel feel = PatternFeel::Any;
    PatternMeter meter = PatternMeter::Any;
    int densityAbove = -1;   // the form fits only above this density; -1 any
    int densityAtMost = -1;  // only at or below it; -1 any
    int stepTicks = 0;
    bool offBeatStart = false;  // Steps: an entry starting on an off-beat eighth plays its first step there
    std::vector<int> codes;        // Steps, Cycle, Program: the step sound of every step (6 a rest)
    std::vector<int> units;        // Program: how many steps each sound lasts
    std::vector<ChartLine> lines;  // Chart: in the file's order
    int cycleTicks = 0;            // Strokes
    std::vector<Stroke> strokes;   // Strokes: in the file's order
    int line = 0;
    bool operator==(const PatternForm&) const = default;
};

struct PatternDefinition {
    PatternPart part = PatternPart::Drums;
    int number = 0;
    PatternPlayKind player = PatternPlayKind::Steps;
    std::string description;
    std::vector<PatternForm> forms;
    int routine = 0;                 // Code: the number of the pattern in code it plays
    std::vector<PatternKnob> knobs;  // Code: in the file's order
    std::string file;  // the file it came from, for listings and reports
    int line = 0;      // the line of its number
};

struct PatternFileContents {
    std::optional<PatternDefinition> pattern;
    std::vector<Report> problems;  // each with file, line and field; any problem leaves the pattern out
};

// Reads one pattern from a file's text. Every problem is reported with the file name and its
// line; a pattern with any problem is left out.
[[nodiscard]] PatternFileContents ReadPatternText(std::string_view text, std::string_view fileName);
// The same from a file, refusing one past kMaxPatternFileBytes.
[[nodiscard]] PatternFileContents ReadPatternFile(const std::string& path);

// The first form that fits the song, or none.
[[nodiscard]] const PatternForm* ChooseForm(const PatternDefinition& pattern, bool triplet, int timeClass,
                                            int density);

// The name of a part as files and listings spell it ("drums").
[[nodiscard]] std::string_view PatternPartName(PatternPart part);

}  // namespace tonkura
