/*
 * Turns a lead sheet into MusicXML text and saves it. A pugixml tree is built from the top down:
 * score header, part list, then one measure after another, where small helpers add the opening
 * attributes, chords and notes. The schema fixes the order of sibling elements, so the order of
 * the append calls is part of the format. Times go out in the lead sheet's own divisions, which
 * the first measure declares. The tree is saved into a string, and only the finished string goes
 * to disk.
 */
#include "export/MusicXmlExport.h"

#include <pugixml.hpp>

#include <array>
#include <span>
#include <string_view>

#include "chords/ChordText.h"
#include "common/Files.h"

namespace tonkura {
namespace {

// pugixml hands over its output in pieces while saving, so text is whole only once save has
// returned.
class CStringWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

// Adds the child even for an empty value, so work-title is there for an untitled song too. The
// value ends at its first zero byte; pugixml escapes characters such as & and < when it saves.
void Text(pugi::xml_node parent, const char* name, const std::string& value) {
    parent.append_child(name).text().set(value.c_str());
}
void Number(pugi::xml_node parent, const char* name, int value) { parent.append_child(name).text().set(value); }

// A quality of the song as MusicXML names it: the kind and the degrees added to or
// altered in it.
struct Degree {
    int value = 0;
    int alter = 0;
    const char* type = nullptr;  // "add" or "alter"; none when there is no degree
};
struct Kind {
    const char* kind;
    Degree degree;
};
// Indexed by NotatedChord::quality, so the entries must keep the order of kChordQualities.
// Qualities that share a kind differ in the degree: 0, 15 and 19 are major, plain, with a ninth
// added and with the fifth lowered. An added seventh with alter 0 is the minor one, on C a B flat;
// alter 1 raises it to B.
constexpr std::array<Kind, 21> kKinds = {{
    {"major", {}},
    {"minor", {}},
    {"dominant", {}},
    {"major-seventh", {}},
    {"minor-seventh", {}},
    {"major-minor", {}},
    {"diminished", {}},
    {"suspended-fourth", {}},
    {"suspended-fourth", {7, 0, "add"}},  // 7sus4: an added degree counts from a dominant seventh
    {"augmented", {}},
    {"augmented", {7, 1, "add"}},  // augM7
    {"augmented-seventh", {}},
    {"diminished-seventh", {}},
    {"half-diminished", {}},
    {"major-sixth", {}},
    {"major", {9, 0, "add"}},
    {"minor-sixth", {}},
    {"dominant", {5, -1, "alter"}},
    {"minor", {9, 0, "add"}},
    {"major", {5, -1, "alter"}},
    {"dominant", {5, -1, "alter"}},
}};

// "F#" gives F and 1, "Bb" gives B and -1; a plain "C" gets no alter element. A second character
// other than '#' counts as a flat.
void Step(pugi::xml_node parent, const char* stepName, const char* alterName, const std::string& rootText) {
    Text(parent, stepName, rootText.substr(0, 1));
    if (rootText.size() > 1) Number(parent, alterName, rootText[1] == '#' ? 1 : -1);
}

void AppendHarmony(pugi::xml_node measure, const NotatedChord& chord, int offset) {
    pugi::xml_node harmony = measure.append_child("harmony");
    Step(harmony.append_child("root"), "root-step", "root-alter", chord.rootText);
    // A negative quality becomes a huge number in the cast, so one comparison catches both ends of
    // the range and falls back to entry 0, major.
    const Kind& kind = kKinds[static_cast<size_t>(chord.quality) < kKinds.size() ? static_cast<size_t>(chord.quality) : 0];
    pugi::xml_node kindNode = harmony.append_child("kind");
    kindNode.append_attribute("text").set_value(PrintedSuffix(chord.quality).c_str());
    kindNode.text().set(kind.kind);
    if (!chord.bassText.empty()) Step(harmony.append_child("bass"), "bass-step", "bass-alter", chord.bassText);
    if (kind.degree.type != nullptr) {
        pugi::xml_node degree = harmony.append_child("degree");
        Number(degree, "degree-value", kind.degree.value);
        Number(degree, "degree-alter", kind.degree.alter);
        Text(degree, "degree-type", kind.degree.type);
    }
    // Divisions from the start of the note written next to the chord, for a chord that changes
    // under a held note.
    if (offset > 0) Number(harmony, "offset", offset);
}

const char* TypeName(NoteValue value) {
    switch (value) {
        case NoteValue::Whole: return "whole";
        case NoteValue::Half: return "half";
        case NoteValue::Quarter: return "quarter";
        case NoteValue::Eighth: return "eighth";
        case NoteValue::Sixteenth: return "16th";
    }
    return "quarter";
}

void AppendNote(pugi::xml_node measure, const NotatedNote& note, bool flats) {
    pugi::xml_node element = measure.append_child("note");
    if (note.pitch < 0) {
        pugi::xml_node rest = element.append_child("rest");
        if (note.measureRest) rest.append_attribute("measure").set_value("yes");
    } else {
        const SpelledPitch spelled = SpellPitch(note.pitch, flats);
        pugi::xml_node pitch = element.append_child("pitch");
        Text(pitch, "step", std::string(1, spelled.step));
        if (spelled.alter != 0) Number(pitch, "alter", spelled.alter);
        Number(pitch, "octave", spelled.octave);
    }
    Number(element, "duration", note.duration);
    // tie is for playback and tied, further down, draws the curve, so both are written. The middle
    // piece of a note held over two bar lines has a stop and a start.
    if (note.tieStop) element.append_child("tie").append_attribute("type").set_value("stop");
    if (note.tieStart) element.append_child("tie").append_attribute("type").set_value("start");
    Text(element, "voice", "1");
    // A rest for the whole measure has no written value: in 3/4 it lasts 36 divisions, which the
    // type "whole" would contradict.
    if (!note.measureRest) {
        Text(element, "type", TypeName(note.value));
        for (int d = 0; d < note.dots; ++d) element.append_child("dot");
    }
    // Three sixteenths in the time of two: a plain one is 3 divisions, two thirds of that is 2,
    // and three of them fill the 6 of an eighth. The duration above is already the shortened one.
    if (note.triplet) {
        pugi::xml_node modification = element.append_child("time-modification");
        Number(modification, "actual-notes", 3);
        Number(modification, "normal-notes", 2);
        Text(modification, "normal-type", "16th");
    }
    if (note.tieStop || note.tieStart || note.tupletStart || note.tupletStop) {
        pugi::xml_node notations = element.append_child("notations");
        if (note.tieStop) notations.append_child("tied").append_attribute("type").set_value("stop");
        if (note.tieStart) notations.append_child("tied").append_attribute("type").set_value("start");
        if (note.tupletStart) {
            pugi::xml_node tuplet = notations.append_child("tuplet");
            tuplet.append_attribute("type").set_value("start");
            tuplet.append_attribute("bracket").set_value("yes");
        }
        if (note.tupletStop) notations.append_child("tuplet").append_attribute("type").set_value("stop");
    }
    // Each syllable is marked as a word of its own, and a rest gets none whatever its lyric field
    // holds.
    if (!note.lyric.empty() && note.pitch >= 0) {
        pugi::xml_node lyric = element.append_child("lyric");
        lyric.append_attribute("number").set_value("1");
        Text(lyric, "syllabic", "single");
        Text(lyric, "text", note.lyric);
    }
}

void AppendAttributes(pugi::xml_node measure, const LeadSheet& sheet) {
    pugi::xml_node attributes = measure.append_child("attributes");
    Number(attributes, "divisions", kLeadSheetDivisions);
    pugi::xml_node key = attributes.append_child("key");
    Number(key, "fifths", sheet.fifths);
    Text(key, "mode", sheet.minor ? "minor" : "major");
    pugi::xml_node time = attributes.append_child("time");
    Number(time, "beats", sheet.beatsPerMeasure);
    Number(time, "beat-type", 4);
    pugi::xml_node clef = attributes.append_child("clef");
    Text(clef, "sign", "G");
    Number(clef, "line", 2);

    pugi::xml_node direction = measure.append_child("direction");
    direction.append_attribute("placement").set_value("above");
    pugi::xml_node metronome = direction.append_child("direction-type").append_child("metronome");
    Text(metronome, "beat-unit", "quarter");
    Number(metronome, "per-minute", sheet.tempo);
    // The metronome mark is for the eye; sound sets the playback speed. It too counts quarter
    // notes a minute, so the tempo needs no conversion.
    direction.append_child("sound").append_attribute("tempo").set_value(sheet.tempo);
}

}  // namespace

std::string MusicXmlOf(const LeadSheet& sheet) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    document.append_child(pugi::node_doctype)
        .set_value("score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                   "\"http://www.musicxml.org/dtds/partwise.dtd\"");
    pugi::xml_node score = document.append_child("score-partwise");
    score.append_attribute("version").set_value("4.0");
    Text(score.append_child("work"), "work-title", sheet.title);
    pugi::xml_node identification = score.append_child("identification");
    identification.append_child("creator").append_attribute("type").set_value("composer");
    Text(identification.append_child("encoding"), "software", "Tonkura");
    pugi::xml_node scorePart = score.append_child("part-list").append_child("score-part");
    // Joins this entry to the part element below, as P1-I1 joins the two instrument entries;
    // matching ids must change together.
    scorePart.append_attribute("id").set_value("P1");
    Text(scorePart, "part-name", "Melody");
    // Readers that play the score look for the part's instrument and refuse a part without one.
    pugi::xml_node instrument = scorePart.append_child("score-instrument");
    instrument.append_attribute("id").set_value("P1-I1");
    Text(instrument, "instrument-name", "Melody");
    pugi::xml_node midi = scorePart.append_child("midi-instrument");
    midi.append_attribute("id").set_value("P1-I1");
    Text(midi, "midi-channel", "1");
    Text(midi, "midi-program", "1");

    pugi::xml_node part = score.append_child("part");
    part.append_attribute("id").set_value("P1");
    for (size_t m = 0; m < sheet.measures.size(); ++m) {
        const NotatedMeasure& notated = sheet.measures[m];
        pugi::xml_node measure = part.append_child("measure");
        measure.append_attribute("number").set_value(static_cast<unsigned int>(m + 1));
        if (m == 0) AppendAttributes(measure, sheet);
        // Runs through the chords once alongside the notes, so they must be sorted by start.
        // Because the notes fill the measure, a chord that starts inside it finds its note.
        size_t chord = 0;
        for (const NotatedNote& note : notated.notes) {
            // A chord goes before the note it starts on, or the one sounding when it starts.
            while (chord < notated.chords.size() && notated.chords[chord].start < note.start + note.duration) {
                // A chord at 24 over a note from 12 to 48 gets offset 12; one at the note's own
                // start gets 0, and so no offset element.
                AppendHarmony(measure, notated.chords[chord], std::max(0, notated.chords[chord].start - note.start));
                ++chord;
            }
            AppendNote(measure, note, sheet.flats);
        }
        if (m + 1 == sheet.measures.size()) {
            pugi::xml_node barline = measure.append_child("barline");
            barline.append_attribute("location").set_value("right");
            Text(barline, "bar-style", "light-heavy");
        }
    }
    CStringWriter writer;
    // Control characters in a title or lyric are dropped: written as character references, most of
    // them would make the XML ill-formed.
    document.save(writer, "  ", pugi::format_indent | pugi::format_skip_control_chars, pugi::encoding_utf8);
    // text is a member, not a local variable, so without std::move the return would copy it.
    return std::move(writer.text);
}

Status WriteMusicXml(const CSongData& song, const std::string& fallbackTitle, const std::string& path) {
    const std::string text = MusicXmlOf(MakeLeadSheet(song, fallbackTitle));
    // The span only points into text, which therefore has to live until the write is done.
    return WriteFileAtomically(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace tonkura
