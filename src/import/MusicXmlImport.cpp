/*
 * Turns MusicXML bytes into a song in two stages. CScoreReader first walks the first part's
 * measures in order and collects notes, chords, key, meter and tempo in a Score, with times
 * already converted from the score's divisions to song ticks. ImportScoreText then sizes a
 * CSongData from that Score and fills in melody, syllables and chords. The reader carries
 * divisions, meter and open ties from one measure to the next, so the measures must be read in
 * sequence by the same reader. A refusal during reading ends the import before any song is made.
 */
#include "import/MusicXmlImport.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "chords/ChordTables.h"
#include "common/Files.h"
#include "common/TextEncoding.h"
#include "import/CTkImport.h"
#include "import/ImportErrors.h"
#include "import/MelodyPlacement.h"

namespace tonkura {
namespace {

constexpr int64_t kTicksPerQuarter = kMelodyDivision;
// An eighth is 48 ticks, which divides evenly into two sixteenths of 24 and three sixteenth
// triplets of 16, so the grid positions of both are whole ticks.
constexpr int64_t kTicksPerEighth = kTicksPerQuarter / 2;
// Numbers read from the score are held within these, so no arithmetic on them overflows.
constexpr long long kLargestDivisions = 1'000'000;
// A position at this limit rescaled by the largest divisions is 10^14, and its conversion to ticks
// multiplies it by 96 only; both fit well within 64 bits.
constexpr long long kLargestDuration = 100'000'000;
// Notes kept from a score; a track's room is far larger, a song's grid far smaller.
constexpr size_t kLargestNoteCount = 65536;

// Start and end are ticks from the start of the song once the note is in Score::notes. Within
// ReadMeasure they still lack the pickup shift.
struct ScoreNote {
    int64_t start = 0;
    int64_t end = 0;
    int pitch = 0;
    std::string lyric;
};

// The bass is kept as an interval, not a pitch class: G over B is 4, and G over F is 10.
struct ScoreChord {
    int64_t start = 0;
    std::string name;  // as the song names chords: root and quality suffix
    uint8_t bass = 0;  // semitones above the root; 0: the root is the bass
};

// What the reader gathers before a song exists. Zero in beats or tempo means "not read", which
// lets the first value found win and lets ImportScoreText supply defaults. A set refusal makes
// ImportScoreText stop with that report.
struct Score {
    std::string title;
    int fifths = 0;
    bool minor = false;
    bool keyRead = false;
    int beats = 0;  // none read yet
    int tempo = 0;  // none read yet
    int measureCount = 0;
    std::vector<ScoreNote> notes;
    std::vector<ScoreChord> chords;
    bool chordsReplaced = false;
    std::optional<uint32_t> refusal;
};

// Returns a copy, so the result does not depend on the XML text staying alive. Text made up of
// white space alone gives an empty string.
std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

long long Clamped(long long value, long long low, long long high) { return std::clamp(value, low, high); }

// A note's step as a pitch class; -1 for what is no step.
int StepClass(std::string_view step) {
    static constexpr std::array<std::pair<char, int>, 7> kSteps = {
        {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}}};
    // Only a single capital letter counts: " C " gives 0, while "c", "C#" and an empty step give
    // -1.
    const std::string trimmed = Trimmed(step);
    if (trimmed.size() != 1) return -1;
    for (const auto& [letter, pitchClass] : kSteps) {
        if (trimmed[0] == letter) return pitchClass;
    }
    return -1;
}

// How MusicXML's chord kinds become the song's qualities. Kinds with no quality of their
// own take the nearest one (a ninth its seventh, a suspended second or a power chord the
// major triad), which the import reports.
struct KindRow {
    std::string_view kind;
    int quality;
    bool exact;
};
// Kinds are matched exactly, case included. Each quality is an index into kChordQualities, through
// which ChordOf finds the suffix, so a change in that table's order must be made here and in the
// constants below too.
constexpr std::array<KindRow, 33> kKindRows = {{
    {"major", 0, true},
    {"minor", 1, true},
    {"augmented", 9, true},
    {"diminished", 6, true},
    {"dominant", 2, true},
    {"major-seventh", 3, true},
    {"minor-seventh", 4, true},
    {"diminished-seventh", 12, true},
    {"augmented-seventh", 11, true},
    {"half-diminished", 13, true},
    {"major-minor", 5, true},
    {"major-sixth", 14, true},
    {"minor-sixth", 16, true},
    {"suspended-fourth", 7, true},
    {"dominant-seventh", 2, true},
    {"dominant-ninth", 2, false},
    {"dominant-11th", 2, false},
    {"dominant-13th", 2, false},
    {"major-ninth", 3, false},
    {"major-11th", 3, false},
    {"major-13th", 3, false},
    {"minor-ninth", 4, false},
    {"minor-11th", 4, false},
    {"minor-13th", 4, false},
    {"suspended-second", 0, false},
    {"power", 0, false},
    {"pedal", 0, false},
    {"Neapolitan", 0, false},
    {"Italian", 2, false},
    {"French", 17, false},
    {"German", 2, false},
    {"Tristan", 13, false},
    {"other", 0, false},
}};

constexpr int kMajor = 0;
constexpr int kMinor = 1;
constexpr int kDominant = 2;
constexpr int kMinorSeventh = 4;
constexpr int kSus4 = 7;
constexpr int kSevenSus4 = 8;
constexpr int kAugmented = 9;
constexpr int kAugMajorSeventh = 10;
constexpr int kHalfDiminished = 13;
constexpr int kAdd9 = 15;
constexpr int kSevenFlatFive = 17;
constexpr int kMinorAdd9 = 18;
constexpr int kFlatFive = 19;
constexpr int kSevenFlatFiveWritten = 20;

// The quality of a <harmony>'s kind and degrees; nullopt for "none" (no chord).
struct Quality {
    int quality = kMajor;
    bool exact = true;
};
// Starts from the kind's row and then lets each degree in document order refine the quality
// reached so far. For example, "suspended-fourth" gives 7 and an added seventh turns it into 8; a
// further added ninth matches no branch, so 8 stays and exact becomes false.
std::optional<Quality> QualityOf(pugi::xml_node harmony) {
    const pugi::xml_node kindNode = harmony.child("kind");
    const std::string kind = Trimmed(kindNode.child_value());
    if (kind == "none") return std::nullopt;
    // A missing or unknown kind keeps this value: a major triad that counts as replaced.
    Quality result{kMajor, false};
    for (const KindRow& row : kKindRows) {
        if (row.kind == kind) result = {row.quality, row.exact};
    }
    // The degrees the song's qualities are made of; any other degree is left out.
    for (pugi::xml_node degree : harmony.children("degree")) {
        const int value = degree.child("degree-value").text().as_int();
        const int alter = degree.child("degree-alter").text().as_int();
        const std::string type = Trimmed(degree.child_value("degree-type"));
        const bool add = type == "add";
        const bool altered = type == "alter";
        const int q = result.quality;
        if (add && value == 9 && alter == 0 && q == kMajor) {
            result.quality = kAdd9;
        } else if (add && value == 9 && alter == 0 && q == kMinor) {
            result.quality = kMinorAdd9;
        } else if (add && value == 7 && alter == 0 && q == kSus4) {
            // MusicXML measures an added seventh from the minor seventh, so alter 0 is the
            // dominant's seventh here, and alter 1 in the next branch is the major seventh.
            result.quality = kSevenSus4;
        } else if (add && value == 7 && alter == 1 && q == kAugmented) {
            result.quality = kAugMajorSeventh;
        } else if (altered && value == 5 && alter == -1 && q == kDominant) {
            // The two flat-fifth sevenths differ only in how they are printed.
            result.quality = Trimmed(kindNode.attribute("text").value()) == "7(b5)" ? kSevenFlatFiveWritten : kSevenFlatFive;
        } else if (altered && value == 5 && alter == -1 && q == kMajor) {
            result.quality = kFlatFive;
        } else if (altered && value == 5 && alter == -1 && q == kMinorSeventh) {
            result.quality = kHalfDiminished;
        } else {
            // No branch sets exact back to true, so one inexact kind or unmatched degree marks the
            // chord for the rest of the loop.
            result.exact = false;
        }
    }
    return result;
}

// A root or bass written as a step and an alteration: its pitch class and, when the song
// has that spelling, the spelling ("Bb"); otherwise the pitch class's name in the key.
struct Spelled {
    int pitchClass = -1;
    std::string text;
};
Spelled SpellingOf(pugi::xml_node parent, const char* stepName, const char* alterName, bool flats) {
    const int step = StepClass(parent.child_value(stepName));
    if (step < 0) return {};
    // Fractions such as quarter tones are rounded to the nearest semitone, halves away from zero,
    // after being limited to a double flat or double sharp.
    const int alter = static_cast<int>(std::lround(std::clamp(parent.child(alterName).text().as_double(), -2.0, 2.0)));
    // The second addition keeps the remainder from being negative: C flat is 0 - 1 = -1, which
    // becomes 11.
    const int pitchClass = ((step + alter) % 12 + 12) % 12;
    // StepClass has already accepted this text, so it holds exactly one letter after trimming.
    std::string written(1, Trimmed(parent.child_value(stepName))[0]);
    if (alter == 1) written += '#';
    if (alter == -1) written += 'b';
    const auto index = static_cast<size_t>(pitchClass);
    // The written spelling survives only if one of the tables has it for this pitch class. A
    // double accidental adds no sign to the letter, so C double sharp is compared as "C" with the
    // names of class 2 and takes the table's name instead.
    if (written == kRootNames[index] || written == kFlatRootNames[index]) return {pitchClass, written};
    return {pitchClass, std::string(flats ? kFlatRootNames[index] : kRootNames[index])};
}

// Durations and offsets in the score's divisions, read as ticks of the song.
class CTimeBase {
public:
    // Divisions can change in the middle of a measure, so the caller's position is converted to
    // the new unit. At 2 divisions a quarter, position 4 is two quarters in; after a change to 8
    // it becomes 4 * 8 / 2 = 16. The lower limit of 1 keeps the divisor from being zero.
    void SetDivisions(long long divisions, long long& position) {
        divisions = Clamped(divisions, 1, kLargestDivisions);
        position = position * divisions / divisions_;
        divisions_ = divisions;
    }
    // Rounds to the nearest tick for counts of zero or more, which is what the callers pass. With
    // 7 divisions a quarter, one division is (96 + 3) / 7 = 14 ticks.
    [[nodiscard]] int64_t Ticks(long long divisionsCount) const {
        return (divisionsCount * kTicksPerQuarter + divisions_ / 2) / divisions_;
    }

private:
    long long divisions_ = 1;
};

// A missing, unreadable or negative duration gives 0. ReadMeasure drops notes of that length.
long long DurationOf(pugi::xml_node node) {
    return Clamped(node.child("duration").text().as_llong(), 0, kLargestDuration);
}

// Accepts either form of the tie, the sounding <tie> or the printed <tied> under notations, since
// one may be present without the other.
bool HasTie(pugi::xml_node note, const char* type) {
    for (pugi::xml_node tie : note.children("tie")) {
        if (Trimmed(tie.attribute("type").value()) == type) return true;
    }
    for (pugi::xml_node notations : note.children("notations")) {
        for (pugi::xml_node tied : notations.children("tied")) {
            if (Trimmed(tied.attribute("type").value()) == type) return true;
        }
    }
    return false;
}

// The syllable of the first lyric line (number 1, else the first lyric).
std::string LyricOf(pugi::xml_node note) {
    pugi::xml_node lyric = note.find_child_by_attribute("lyric", "number", "1");
    if (!lyric) lyric = note.child("lyric");
    std::string text;
    // A lyric may hold several text elements when syllables are sung on one note; they are joined
    // without a separator.
    for (pugi::xml_node part : lyric.children("text")) text += part.child_value();
    return Trimmed(text);
}

// Gives the MIDI note number, or nullopt for rests, unpitched notes and results outside 0..127.
// Octave 4 is taken when none can be read. C4 is (4 + 1) * 12 = 60. Unlike in SpellingOf, the
// alteration may cross the octave: C flat 4 is 59, the B below.
std::optional<int> PitchOf(pugi::xml_node note) {
    const pugi::xml_node pitch = note.child("pitch");
    if (!pitch) return std::nullopt;
    const int step = StepClass(pitch.child_value("step"));
    if (step < 0) return std::nullopt;
    const double alter = std::clamp(pitch.child("alter").text().as_double(), -2.0, 2.0);
    const int octave = std::clamp(pitch.child("octave").text().as_int(4), -1, 9);
    const long value = (octave + 1) * 12 + step + std::lround(alter);
    if (value < 0 || value > 127) return std::nullopt;
    return static_cast<int>(value);
}

// Converts a metronome mark to quarters a minute: a dotted quarter at 80 is 80 * 1.5 = 120. An
// unlisted unit counts as a quarter. A mark without a usable number gives 0, which lets ReadTempo
// go on to the next one.
int TempoOfMetronome(pugi::xml_node metronome) {
    const double perMinute = metronome.child("per-minute").text().as_double();
    // The negated comparison also turns away a value that is not a number.
    if (!(perMinute > 0) || perMinute > 10000) return 0;
    const std::string unit = Trimmed(metronome.child_value("beat-unit"));
    double quarters = 1;
    if (unit == "half") quarters = 2;
    if (unit == "whole") quarters = 4;
    if (unit == "eighth") quarters = 0.5;
    if (unit == "16th") quarters = 0.25;
    if (metronome.child("beat-unit-dot")) quarters *= 1.5;
    return static_cast<int>(std::lround(perMinute * quarters));
}

// Reads measures into the Score it is given, which must outlive it. The divisions in time_ and the
// meter in score_ stay in force until a later measure changes them, as MusicXML states them only
// where they change.
class CScoreReader {
public:
    explicit CScoreReader(Score& score) : score_(score) {}

    // Moves a position, counted in divisions from the measure's start, through the child elements.
    // Notes and chords go into local lists first, because a pickup's shift is known only once the
    // whole measure has been read.
    void ReadMeasure(pugi::xml_node measure, int index) {
        // The start comes from the index and the meter, not from what earlier measures held, so a
        // short or overfull measure does not move the ones after it.
        const int64_t measureStart = int64_t{index} * MeasureTicks();
        long long position = 0;
        long long reached = 0;
        int64_t lastNoteStart = 0;
        std::vector<ScoreNote> notes;
        std::vector<ScoreChord> chords;
        for (pugi::xml_node element : measure.children()) {
            const std::string_view name = element.name();
            if (name == "attributes") {
                ReadAttributes(element, position);
                if (score_.refusal) return;
            } else if (name == "note") {
                // Grace and cue notes are passed over before any time is counted, so they leave
                // the position alone.
                if (element.child("grace") || element.child("cue")) continue;
                const long long duration = DurationOf(element);
                // A note marked <chord/> sounds with the note before it, so it takes that note's
                // start and does not move the position on.
                const long long start = element.child("chord") ? lastNoteStart : position;
                if (!element.child("chord")) {
                    lastNoteStart = position;
                    position += duration;
                }
                // Only the upper staff of a part written on two.
                if (element.child("staff") && element.child("staff").text().as_int() != 1) continue;
                // The position has moved on by now, so a rest or a note on another staff still
                // takes up its time even though nothing is kept of it.
                const std::optional<int> pitch = PitchOf(element);
                if (!pitch || duration == 0) continue;
                // Both ends are rounded from positions, not from the duration alone, so that
                // neighbours meet exactly. With 7 divisions a quarter, a note over divisions 1 to
                // 2 runs from tick 14 to 27, whereas adding a rounded length of 14 would end it at
                // 28. JoinTied compares for equality and depends on this.
                ScoreNote note{time_.Ticks(start), time_.Ticks(start + duration), *pitch, LyricOf(element)};
                note.start += measureStart;
                note.end += measureStart;
                // A joined note is not stored, so its own lyric is dropped and the first note of
                // the tie keeps its syllable. A stop with no matching partner is kept as a note of
                // its own.
                if (HasTie(element, "stop") && JoinTied(note, notes)) continue;
                notes.push_back(std::move(note));
            } else if (name == "backup") {
                position = std::max(0LL, position - DurationOf(element));
            } else if (name == "forward") {
                position += DurationOf(element);
            } else if (name == "harmony") {
                const long long offset = Clamped(element.child("offset").text().as_llong(), -kLargestDuration, kLargestDuration);
                if (std::optional<ScoreChord> chord = ChordOf(element)) {
                    // The offset is in divisions like the position. A negative one cannot take the
                    // chord back past the start of its measure.
                    chord->start = measureStart + time_.Ticks(std::max(0LL, position + offset));
                    chords.push_back(std::move(*chord));
                }
            } else if (name == "direction") {
                ReadTempo(element);
            } else if (name == "sound") {
                ReadSoundTempo(element);
            }
            position = Clamped(position, 0, kLargestDuration);
            reached = std::max(reached, position);
        }
        // A pickup measure ends on the bar line: what it holds comes last in the first measure.
        int64_t shift = 0;
        if (index == 0 && Trimmed(measure.attribute("implicit").value()) == "yes") {
            // A single quarter in a 4/4 pickup reaches tick 96, so it moves by 384 - 96 = 288 and
            // ends at 384, where the next measure starts. A tie over that bar line therefore still
            // matches. A measure that is already full is not moved.
            shift = std::max<int64_t>(0, MeasureTicks() - time_.Ticks(reached));
        }
        for (ScoreNote& note : notes) {
            if (score_.notes.size() >= kLargestNoteCount) break;
            note.start += shift;
            note.end += shift;
            score_.notes.push_back(std::move(note));
        }
        for (ScoreChord& chord : chords) {
            chord.start += shift;
            score_.chords.push_back(std::move(chord));
        }
    }

    [[nodiscard]] int64_t MeasureTicks() const { return int64_t{score_.beats > 0 ? score_.beats : 4} * kTicksPerQuarter; }

private:
    // A note tied from one of the last notes before, of its pitch and ending where it
    // starts, lengthens that one.
    bool JoinTied(const ScoreNote& note, std::vector<ScoreNote>& measureNotes) {
        constexpr ptrdiff_t kNotesLookedBack = 16;
        // This measure's notes are searched before those of earlier measures, newest first.
        // Looking back over several notes finds the partner even when other chord notes were
        // stored in between.
        for (std::vector<ScoreNote>* list : {&measureNotes, &score_.notes}) {
            const auto stop = list->rbegin() + std::min<ptrdiff_t>(kNotesLookedBack, std::ssize(*list));
            for (auto it = list->rbegin(); it != stop; ++it) {
                if (it->pitch == note.pitch && it->end == note.start) {
                    it->end = note.end;
                    return true;
                }
            }
        }
        return false;
    }

    // Takes the first key that states its fifths and ignores later ones. The divisions are set
    // first so that the position is in the new unit when the caller goes on.
    void ReadAttributes(pugi::xml_node attributes, long long& position) {
        if (pugi::xml_node divisions = attributes.child("divisions")) time_.SetDivisions(divisions.text().as_llong(), position);
        if (pugi::xml_node key = attributes.child("key"); key && !score_.keyRead && key.child("fifths")) {
            score_.fifths = std::clamp(key.child("fifths").text().as_int(), -7, 7);
            score_.minor = Trimmed(key.child_value("mode")) == "minor";
            score_.keyRead = true;
        }
        for (pugi::xml_node time : attributes.children("time")) {
            int beats = 0;
            const std::string beatsText = Trimmed(time.child_value("beats"));
            const std::string beatType = Trimmed(time.child_value("beat-type"));
            // A composite meter has several beats elements and would otherwise be judged by its
            // first one alone.
            const bool single = std::distance(time.children("beats").begin(), time.children("beats").end()) == 1;
            if (single && beatType == "4" && (beatsText == "3" || beatsText == "4")) beats = beatsText[0] - '0';
            // A song keeps one meter: a change to another is refused as the meter itself.
            if (beats == 0 || (score_.beats != 0 && beats != score_.beats)) {
                score_.refusal = kImportUnsupportedMeter;
                return;
            }
            score_.beats = beats;
        }
    }

    // The first usable tempo wins; later tempo changes have no effect.
    void ReadSoundTempo(pugi::xml_node sound) {
        const double tempo = sound.attribute("tempo").as_double();
        if (score_.tempo == 0 && tempo > 0 && tempo < 10000) score_.tempo = static_cast<int>(std::lround(tempo));
    }

    void ReadTempo(pugi::xml_node direction) {
        // The playback tempo is tried before the printed metronome mark of the same direction.
        ReadSoundTempo(direction.child("sound"));
        if (score_.tempo != 0) return;
        for (pugi::xml_node type : direction.children("direction-type")) {
            if (pugi::xml_node metronome = type.child("metronome")) {
                score_.tempo = TempoOfMetronome(metronome);
                if (score_.tempo != 0) return;
            }
        }
    }

    std::optional<ScoreChord> ChordOf(pugi::xml_node harmony) {
        const std::optional<Quality> quality = QualityOf(harmony);
        if (!quality) return std::nullopt;
        const bool flats = score_.fifths < 0;
        const Spelled root = SpellingOf(harmony.child("root"), "root-step", "root-alter", flats);
        if (root.pitchClass < 0) return std::nullopt;
        // Set only after the root has been read, so a chord that is dropped does not cause a
        // report of replaced chords.
        score_.chordsReplaced = score_.chordsReplaced || !quality->exact;
        ScoreChord chord;
        chord.name = root.text + std::string(kChordQualities[static_cast<size_t>(quality->quality)].suffix);
        if (pugi::xml_node bassNode = harmony.child("bass")) {
            const Spelled bass = SpellingOf(bassNode, "bass-step", "bass-alter", flats);
            // Adding 12 before the remainder keeps it from being negative: F under G is 5 - 7 + 12
            // = 10. An unreadable bass leaves 0, the root.
            if (bass.pitchClass >= 0) chord.bass = static_cast<uint8_t>((bass.pitchClass - root.pitchClass + 12) % 12);
        }
        return chord;
    }

    Score& score_;
    CTimeBase time_;
};

// The music of the first part, one node a measure.
std::vector<pugi::xml_node> FirstPartMeasures(pugi::xml_node root, bool partwise) {
    std::vector<pugi::xml_node> measures;
    if (partwise) {
        for (pugi::xml_node measure : root.child("part").children("measure")) measures.push_back(measure);
        return measures;
    }
    const std::string firstId = root.child("part-list").child("score-part").attribute("id").value();
    for (pugi::xml_node measure : root.children("measure")) {
        pugi::xml_node part = firstId.empty() ? pugi::xml_node() : measure.find_child_by_attribute("part", "id", firstId.c_str());
        if (!part) part = measure.child("part");
        if (part) measures.push_back(part);
    }
    return measures;
}

void ReadTitle(pugi::xml_node root, Score& score) {
    score.title = Trimmed(root.child("work").child_value("work-title"));
    if (score.title.empty()) score.title = Trimmed(root.child_value("movement-title"));
}

// The melody as a track at 96 ticks a quarter, quantised as a MIDI file's melody is; each
// note carries the index of its syllable (plus one) in the value field through the passes.
CMidiTrack QuantisedMelody(const std::vector<ScoreNote>& notes, int64_t songTicks) {
    std::vector<size_t> order(notes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Deltas need rising start times. Sorting indices rather than notes keeps i valid for the
    // caller's vector, which PlaceSyllables must be given unchanged.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return notes[a].start < notes[b].start; });
    CMidiTrack track;
    track.Reserve(notes.size() + 1);
    int64_t time = 0;
    for (size_t i : order) {
        const ScoreNote& note = notes[i];
        // The notes are in order of start, so the remaining ones lie past the song's end too.
        if (note.start >= songTicks) break;
        CMidiEvent event(DeltaOf(note.start - time));
        time = note.start;
        event.kind = EventKind::Note;
        event.channel = 0;
        event.data1 = note.pitch;
        event.velocity = 100;
        event.duration = static_cast<int32_t>(std::min(note.end, songTicks) - note.start);
        event.value = static_cast<int32_t>(i + 1);
        track.Append(std::move(event));
    }
    CMidiEvent end(DeltaOf(songTicks - time));
    end.kind = EventKind::Meta;
    end.subKind = kMetaEndOfTrack;
    track.Append(std::move(end));
    CTkImport::QuantiseMelody(track, kMelodyDivision, false);
    return track;
}

// The notes and the silences between them; a note lasts until the next one starts.
std::vector<MelodyItem> ItemsOf(const CMidiTrack& melody, int64_t songTicks) {
    std::vector<MelodyItem> items;
    const std::vector<int64_t> times = melody.AbsoluteTimes();
    int64_t at = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        const CMidiEvent& event = melody.Events()[i];
        if (!event.Is(EventKind::Note) || times[i] >= songTicks) continue;
        const int64_t start = times[i];
        if (start > at) items.push_back({static_cast<int32_t>(start - at), 0});
        // As ends are cut at the next later start, this meets notes that share a start with one
        // already listed; the first of them is kept.
        if (start < at) continue;
        // At least one tick, so that a note without length still gives a positive item.
        int64_t end = std::min(start + std::max(event.duration, 1), songTicks);
        for (size_t j = i + 1; j < times.size(); ++j) {
            if (melody.Events()[j].Is(EventKind::Note) && times[j] > start) {
                end = std::min(end, times[j]);
                break;
            }
        }
        items.push_back({static_cast<int32_t>(end - start), event.data1});
        at = end;
    }
    if (songTicks > at) items.push_back({static_cast<int32_t>(songTicks - at), 0});
    return items;
}

// Finds each syllable through the index in the event's value field and puts it into the cell where
// its note starts. PlaceMelody must have run before, because a cell that holds no note start is
// skipped.
void PlaceSyllables(const CMidiTrack& melody, const std::vector<ScoreNote>& notes, CSongData& song) {
    const std::vector<int64_t> times = melody.AbsoluteTimes();
    for (size_t i = 0; i < times.size(); ++i) {
        const CMidiEvent& event = melody.Events()[i];
        if (!event.Is(EventKind::Note) || event.value <= 0 || static_cast<size_t>(event.value) > notes.size()) continue;
        const std::string& syllable = notes[static_cast<size_t>(event.value - 1)].lyric;
        if (syllable.empty()) continue;
        const int64_t eighth = times[i] / kTicksPerEighth;
        if (eighth >= song.EighthCount()) continue;
        const int64_t offset = times[i] % kTicksPerEighth;
        // Offset 32 is the third sixteenth triplet. The second triplet at 16 and the second
        // sixteenth at 24 both belong to the middle cell.
        const size_t cell = offset == 0 ? 0 : offset == 32 ? 2 : 1;
        SongEighth& record = song.MutableEighth(static_cast<int>(eighth));
        if (!IsNote(record.cell[cell])) continue;
        record.lyric[cell] = FitUtf8ToCp932Bytes(syllable, kLyricField - 1);
    }
}

// Each chord holds from the eighth nearest to where it starts until the next one; beats
// before the first keep the key chord.
void PlaceChords(const std::vector<ScoreChord>& chords, CSongData& song) {
    // Two slots a beat, one for each eighth. A chord at tick 0 and another at 144 fill slots 0 to
    // 2 and slot 3 onward, so beat 0 gets the first alone and beat 1 gets both names.
    std::vector<const ScoreChord*> bySlot(static_cast<size_t>(song.BeatCount()) * 2, nullptr);
    std::vector<std::pair<int64_t, const ScoreChord*>> starts;
    for (const ScoreChord& chord : chords) starts.emplace_back((chord.start + kTicksPerEighth / 2) / kTicksPerEighth, &chord);
    // A stable sort keeps document order among chords rounded to the same eighth, and the loop
    // below then lets the last of them win.
    std::stable_sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t next = 0;
    const ScoreChord* current = nullptr;
    for (size_t slot = 0; slot < bySlot.size(); ++slot) {
        while (next < starts.size() && starts[next].first <= static_cast<int64_t>(slot)) current = starts[next++].second;
        bySlot[slot] = current;
    }
    for (int beat = 0; beat < song.BeatCount(); ++beat) {
        const ScoreChord* front = bySlot[static_cast<size_t>(beat) * 2];
        const ScoreChord* back = bySlot[static_cast<size_t>(beat) * 2 + 1];
        // Once a chord has begun, the later slots are filled too, so an empty second half means
        // the whole beat lies before the first chord.
        if (back == nullptr) continue;
        BeatChord& chord = song.MutableChord(beat);
        // The first chord starts on the beat's second eighth: the first half keeps its name and
        // its bass.
        if (front == nullptr) {
            chord.secondName = back->name;
            song.SetBass(beat, song.FirstBass(beat), back->bass);
            continue;
        }
        chord.name = front->name;
        const bool same = back->name == front->name && back->bass == front->bass;
        // An empty second name stands for a beat with one chord. The bass is compared as well, so
        // C followed by C over E is still written as two.
        chord.secondName = same ? std::string() : back->name;
        song.SetBass(beat, front->bass, back->bass);
    }
}

// A signature and mode that no entry of kKeys matches fall back to the first key.
int KeyIndexOf(int fifths, bool minor) {
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i].signature == fifths && (kKeys[i].mode == 1) == minor) return static_cast<int>(i);
    }
    return 0;
}

bool StartsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                                                       [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

Result<CSongData> ImportScoreText(std::span<const uint8_t> text, IReportSink& reports) {
    // The measure nodes below point into this document, so it has to live until reading is done.
    pugi::xml_document document;
    // No DOCTYPE is kept and no entity but XML's own is expanded; nothing is ever fetched.
    constexpr unsigned int kOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;
    if (!document.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_auto)) {
        return RefuseImport(reports, kImportNotMusicXml);
    }
    const pugi::xml_node root = document.document_element();
    const std::string_view rootName = root.name();
    const bool partwise = rootName == "score-partwise";
    if (!partwise && rootName != "score-timewise") return RefuseImport(reports, kImportNotMusicXml);
    const std::vector<pugi::xml_node> measures = FirstPartMeasures(root, partwise);
    if (measures.empty()) return RefuseImport(reports, kImportNoPart);
    // Checked before the loop, which bounds both the reading work and the narrowing of the measure
    // index to int.
    if (measures.size() > static_cast<size_t>(kLargestScoreMeasureCount)) return RefuseImport(reports, kImportTooManyMeasures);

    Score score;
    ReadTitle(root, score);
    CScoreReader reader(score);
    for (size_t m = 0; m < measures.size(); ++m) {
        reader.ReadMeasure(measures[m], static_cast<int>(m));
        if (score.refusal) return RefuseImport(reports, *score.refusal);
    }
    score.measureCount = static_cast<int>(measures.size());
    if (score.beats == 0) score.beats = 4;

    CSongData made;
    // The grid takes its size from the measure count and meter, so it must be made before
    // songTicks is worked out and anything is placed.
    if (!made.Reset(score.measureCount, score.beats, KeyIndexOf(score.fifths, score.minor), 1)) {
        return RefuseImport(reports, kImportTooManyMeasures);
    }
    made.attributes().title = FitUtf8ToCp932Bytes(score.title, kTitleField - 1);
    made.attributes().tempo = score.tempo == 0 ? 120 : std::clamp(score.tempo, kMinTempo, kMaxTempo);

    const int64_t songTicks = int64_t{made.EighthCount()} * kTicksPerEighth;
    // Kept for two uses: ItemsOf takes the notes' lengths from it and PlaceSyllables their
    // quantised starts, so syllables land where the notes did.
    const CMidiTrack melody = QuantisedMelody(score.notes, songTicks);
    (void)PlaceMelody(ItemsOf(melody, songTicks), made);
    PlaceSyllables(melody, score.notes, made);
    PlaceChords(score.chords, made);
    made.Normalize();
    if (score.chordsReplaced) reports.Deliver(ImportReport(kImportChordsReplaced));
    return made;
}

}  // namespace

// The size limit applies to the bytes as given, before unpacking. A zip signature leads to the
// archive reader, which has its own limit for the unpacked text; anything else is parsed as XML.
Result<CSongData> ImportMusicXml(std::span<const uint8_t> bytes, IReportSink& reports) {
    if (bytes.size() > kLargestMusicXmlFileSize) return RefuseImport(reports, kImportScoreTooLarge);
    if (StartsWith(bytes, "PK\x03\x04")) {
        Result<std::string> text = ReadScoreFromArchive(bytes, kLargestUnpackedScore, reports);
        if (!text) return text.status();
        return ImportScoreText(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.value().data()), text.value().size()), reports);
    }
    return ImportScoreText(bytes, reports);
}

Result<CSongData> ImportMusicXmlFile(const std::string& path, IReportSink& reports) {
    // One byte more than the largest file tells a file that is too large.
    Result<FileBytes> file = ReadFileUpTo(path, kLargestMusicXmlFileSize + 1);
    if (!file) {
        reports.Deliver(file.report());
        return file.status();
    }
    // A file exactly one byte over the limit can be read whole; the size check in ImportMusicXml
    // refuses that one.
    if (file.value().Truncated()) return RefuseImport(reports, kImportScoreTooLarge);
    return ImportMusicXml(file.value().bytes, reports);
}

}  // namespace tonkura
