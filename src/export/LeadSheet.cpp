#include "export/LeadSheet.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "chords/ChordTables.h"
#include "chords/ChordText.h"

namespace tonkura {
namespace {

constexpr int kSixteenth = 3;
constexpr int kEighth = 6;

// A note or rest as the song holds it, in divisions from the song's start.
struct Run {
    int start = 0;
    int end = 0;
    int pitch = -1;
    std::string lyric;
};

std::vector<Run> ReadRuns(const CSongData& song) {
    std::vector<Run> runs;
    const int eighths = std::min(song.EighthCount(), kEighthCapacity);
    for (int e = 0; e < eighths; ++e) {
        const SongEighth& eighth = song.Eighth(e);
        const bool triplet = eighth.cell[2] != CELL_NOT_TRIPLET;
        const int cells = triplet ? 3 : 2;
        const int length = triplet ? 2 : kSixteenth;
        for (int c = 0; c < cells; ++c) {
            const int start = e * kEighth + c * length;
            const int32_t value = eighth.cell[static_cast<size_t>(c)];
            if (value == CELL_HOLD && !runs.empty()) {
                runs.back().end = start + length;
                continue;
            }
            // Anything that is not a note (a damaged cell, a song starting on a hold) is silence.
            const int pitch = IsNote(value) ? value : -1;
            if (pitch < 0 && !runs.empty() && runs.back().pitch < 0) {
                runs.back().end = start + length;
                continue;
            }
            runs.push_back({start, start + length, pitch, pitch >= 0 ? eighth.lyric[static_cast<size_t>(c)] : ""});
        }
    }
    return runs;
}

// The eighths split into three whose notes start or end inside them: they are written as
// triplets. An eighth marked as three cells but played as one note reads as a plain eighth.
std::set<int> TripletEighths(const CSongData& song, const std::vector<Run>& runs) {
    std::set<int> starts;
    for (const Run& run : runs) starts.insert(run.start);
    std::set<int> triplets;
    const int eighths = std::min(song.EighthCount(), kEighthCapacity);
    for (int e = 0; e < eighths; ++e) {
        if (song.Eighth(e).cell[2] == CELL_NOT_TRIPLET) continue;
        if (starts.contains(e * kEighth + 2) || starts.contains(e * kEighth + 4)) triplets.insert(e);
    }
    return triplets;
}

struct Value {
    int sixteenths;
    NoteValue value;
    int dots;
    int base;  // the undotted value's sixteenths
};
constexpr std::array<Value, 10> kValues = {{
    {16, NoteValue::Whole, 0, 16},
    {14, NoteValue::Half, 2, 8},
    {12, NoteValue::Half, 1, 8},
    {8, NoteValue::Half, 0, 8},
    {7, NoteValue::Quarter, 2, 4},
    {6, NoteValue::Quarter, 1, 4},
    {4, NoteValue::Quarter, 0, 4},
    {3, NoteValue::Eighth, 1, 2},
    {2, NoteValue::Eighth, 0, 2},
    {1, NoteValue::Sixteenth, 0, 1},
}};

// The longest printable value that fits and starts where such a value may start (a value
// of a beat or more on a beat, an eighth on an eighth). Rests are written as a score writes
// them: never dotted, and a half rest only on a half bar.
const Value& ValueAt(int positionInSixteenths, int lengthInSixteenths, bool rest) {
    for (const Value& v : kValues) {
        if (v.sixteenths > lengthInSixteenths) continue;
        if (rest && (v.dots > 0 || positionInSixteenths % v.base != 0)) continue;
        if (positionInSixteenths % std::min(v.base, 4) == 0) return v;
    }
    return kValues.back();
}

// Cuts one piece of a note or rest (within a measure, outside any triplet) into printable
// values tied together.
void AppendStraight(NotatedMeasure& measure, const Run& piece, int measureStart, bool tieStop, bool tieStart,
                    int measureLength) {
    const int start = piece.start - measureStart;
    if (piece.pitch < 0 && start == 0 && piece.end - piece.start == measureLength) {
        NotatedNote rest;
        rest.start = 0;
        rest.duration = measureLength;
        rest.measureRest = true;
        rest.value = NoteValue::Whole;
        measure.notes.push_back(rest);
        return;
    }
    int position = start / kSixteenth;
    int remaining = (piece.end - piece.start) / kSixteenth;
    bool first = true;
    while (remaining > 0) {
        // Off the beat, a note is written up to the next beat first, so the beat shows.
        const int toBeat = position % 4 == 0 ? remaining : std::min(remaining, 4 - position % 4);
        const Value& v = ValueAt(position, toBeat, piece.pitch < 0);
        NotatedNote note;
        note.start = position * kSixteenth;
        note.duration = v.sixteenths * kSixteenth;
        note.pitch = piece.pitch;
        note.value = v.value;
        note.dots = v.dots;
        position += v.sixteenths;
        remaining -= v.sixteenths;
        if (piece.pitch >= 0) {
            note.tieStop = first ? tieStop : true;
            note.tieStart = remaining > 0 ? true : tieStart;
            if (first) note.lyric = piece.lyric;
        }
        measure.notes.push_back(std::move(note));
        first = false;
    }
}

struct Chord {
    int start = 0;  // divisions from the song's start
    NotatedChord notated;
};

std::optional<NotatedChord> NotateChord(std::string_view name, uint8_t storedBass, bool flats) {
    const std::optional<ChordParts> parts = ParseChordName(name);
    if (!parts) return std::nullopt;
    const int bass = storedBass <= 11 ? storedBass : 0;
    NotatedChord chord;
    chord.rootText = parts->rootText;
    chord.rootIndex = parts->rootIndex;
    chord.quality = parts->quality;
    chord.symbol = ChordSymbolText(name, bass, flats);
    if (bass > 0) {
        chord.bassIndex = (parts->rootIndex + bass) % 12;
        chord.bassText = chord.symbol.substr(chord.symbol.rfind('/') + 1);
    }
    return chord;
}

std::vector<Chord> ReadChords(const CSongData& song, bool flats) {
    std::vector<Chord> chords;
    std::string last;
    const auto take = [&](int start, const std::string& name, uint8_t bass) {
        std::optional<NotatedChord> chord = NotateChord(name, bass, flats);
        // "Skip", damaged names and a chord held on add nothing: the chord before goes on.
        if (!chord || chord->symbol == last) return;
        last = chord->symbol;
        chords.push_back({start, std::move(*chord)});
    };
    const int beats = std::min(song.BeatCount(), kBeatCapacity);
    for (int b = 0; b < beats; ++b) {
        const BeatChord& beat = song.Chord(b);
        take(b * kLeadSheetDivisions, beat.name, song.FirstBass(b));
        take(b * kLeadSheetDivisions + kEighth, beat.secondName, song.SecondBass(b));
    }
    return chords;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

SpelledPitch SpellPitch(int midiNote, bool flats) {
    static constexpr std::array<std::pair<char, int>, 12> kSharps = {
        {{'C', 0}, {'C', 1}, {'D', 0}, {'D', 1}, {'E', 0}, {'F', 0}, {'F', 1}, {'G', 0}, {'G', 1}, {'A', 0}, {'A', 1}, {'B', 0}}};
    static constexpr std::array<std::pair<char, int>, 12> kFlats = {
        {{'C', 0}, {'D', -1}, {'D', 0}, {'E', -1}, {'E', 0}, {'F', 0}, {'G', -1}, {'G', 0}, {'A', -1}, {'A', 0}, {'B', -1}, {'B', 0}}};
    const int note = std::clamp(midiNote, 0, 127);
    const auto& [step, alter] = (flats ? kFlats : kSharps)[static_cast<size_t>(note % 12)];
    return {step, alter, note / 12 - 1};
}

LeadSheet MakeLeadSheet(const CSongData& song, const std::string& fallbackTitle) {
    LeadSheet sheet;
    sheet.title = Trimmed(song.attributes().title);
    if (sheet.title.empty()) sheet.title = fallbackTitle;
    const KeyInfo& key = kKeys[song.key() >= 0 && song.key() < kKeyCount ? static_cast<size_t>(song.key()) : 0];
    sheet.fifths = key.signature;
    sheet.minor = key.mode == 1;
    sheet.flats = key.signature < 0;
    sheet.beatsPerMeasure = song.beatsPerMeasure();
    sheet.tempo = song.attributes().tempo;
    const int measureLength = sheet.beatsPerMeasure * kLeadSheetDivisions;
    const int measures = std::max(song.measureCount(), 0);
    sheet.measures.resize(static_cast<size_t>(measures));
    const int songEnd = measures * measureLength;

    const std::vector<Run> runs = ReadRuns(song);
    const std::set<int> triplets = TripletEighths(song, runs);
    for (const Run& run : runs) {
        if (run.start >= songEnd) break;
        const int runEnd = std::min(run.end, songEnd);
        // Cut at bar lines and at the edges of triplets.
        int at = run.start;
        while (at < runEnd) {
            const int measure = at / measureLength;
            const int measureStart = measure * measureLength;
            const int eighth = at / kEighth;
            const bool inTriplet = triplets.contains(eighth);
            int cut = std::min(runEnd, measureStart + measureLength);
            if (inTriplet) {
                cut = std::min(cut, (eighth + 1) * kEighth);
            } else {
                // Up to the next triplet the run reaches.
                const auto next = triplets.upper_bound(eighth);
                if (next != triplets.end()) cut = std::min(cut, *next * kEighth);
            }
            Run piece{at, cut, run.pitch, at == run.start ? run.lyric : std::string()};
            const bool tieStop = run.pitch >= 0 && at > run.start;
            const bool tieStart = run.pitch >= 0 && cut < runEnd;
            NotatedMeasure& notated = sheet.measures[static_cast<size_t>(measure)];
            if (inTriplet) {
                NotatedNote note;
                note.start = at - measureStart;
                note.duration = cut - at;
                note.pitch = run.pitch;
                note.value = note.duration >= 4 ? NoteValue::Eighth : NoteValue::Sixteenth;
                note.triplet = true;
                note.tupletStart = at == eighth * kEighth;
                note.tupletStop = cut == (eighth + 1) * kEighth;
                note.tieStop = tieStop;
                note.tieStart = tieStart;
                note.lyric = piece.lyric;
                notated.notes.push_back(std::move(note));
            } else {
                AppendStraight(notated, piece, measureStart, tieStop, tieStart, measureLength);
            }
            at = cut;
        }
    }
    for (Chord& chord : ReadChords(song, sheet.flats)) {
        const int measure = chord.start / measureLength;
        if (measure >= measures) break;
        chord.notated.start = chord.start - measure * measureLength;
        sheet.measures[static_cast<size_t>(measure)].chords.push_back(std::move(chord.notated));
    }
    return sheet;
}

}  // namespace tonkura
