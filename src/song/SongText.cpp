/*
 * Turns a song written as text into a CSongData in two passes. The first goes line by line,
 * storing settings and collecting the words of each measure; the second writes the measures into
 * the song, which can be sized only once their number is known. The beats and key in force at the
 * end of the text therefore apply to the whole song. Both passes keep lineNumber_ current, so a
 * failure in either names the line it came from. The first bad line ends the reading and no
 * partial song is returned.
 */
#include "song/SongText.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "chords/ChordTables.h"
#include "chords/ChordText.h"
#include "song/SongErrors.h"

namespace tonkura {
namespace {

// Runs of spaces and tabs count as one separator, so no empty word comes out. The words are views
// into text, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

// The whole text must be the number: "80x" and an empty text fail. With "80x" value has already
// become 80 when false is returned, so callers must give up on false.
bool ParseInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "C4" is 60; "r" is a rest; "~" holds the note before on (a tie over the bar line).
bool ParsePitch(std::string_view text, int32_t& value) {
    if (text == "r" || text == "~") {
        value = text == "r" ? CELL_REST : CELL_HOLD;
        return true;
    }
    static constexpr std::string_view kLetters = "CDEFGAB";
    static constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    if (text.empty() || kLetters.find(text[0]) == std::string_view::npos) return false;
    // The position of the letter in kLetters picks its semitone above C, so the two tables must
    // keep the same order.
    int semitone = kSemitones[kLetters.find(text[0])];
    text.remove_prefix(1);
    if (!text.empty() && (text[0] == '#' || text[0] == 'b')) {
        // The result may leave 0..11 and so cross into the next octave: "Cb4" gives 60 - 1 = 59,
        // the same note as "B3".
        semitone += text[0] == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    int octave = 0;
    if (!ParseInt(text, octave)) return false;
    // Octave -1 starts at note 0, so "C4" is (4 + 1) * 12 = 60. The highest name accepted is "G9",
    // 127; "G#9" would be 128 and is refused.
    const int note = (octave + 1) * 12 + semitone;
    if (note < 0 || note > 127) return false;
    value = note;
    return true;
}

bool ParseLength(std::string_view text, int& durationIndex, double& length) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    for (size_t i = 0; i < kDurations.size(); ++i) {
        // Comparing doubles exactly works here because whole and half lengths have exact binary
        // values; "1.5" and "1.50" both match.
        if (kDurations[i].lengthInEighths == value) {
            durationIndex = static_cast<int>(i);
            length = value;
            return true;
        }
    }
    return false;
}

class CSongTextReader {
public:
    Result<CSongData> Read(std::string_view text) {
        // The bound includes text.size(), so empty text still counts as one line and a final line
        // break is followed by one empty line, which ReadLine accepts.
        for (size_t at = 0; at <= text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(at, end - at);
            // Text with CR LF line ends would otherwise leave a CR on the last word of the line,
            // and number or length parsing would fail on it.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ++lineNumber_;
            if (!ReadLine(line)) return Fail();
            at = end + 1;
        }
        if (measures_.empty()) return Fail();
        CSongData song;
        if (!song.Reset(static_cast<int>(measures_.size()), beats_, key_, 1)) return Fail();
        song.attributes().title = title_;
        song.attributes().tempo = tempo_;
        song.attributes().famousFlag = famous_;
        song.SetLyricsText(lyrics_);
        for (size_t m = 0; m < measures_.size(); ++m) {
            // Sets the number back to the measure's own line, since the first pass left it at the
            // last line of the text.
            lineNumber_ = measures_[m].lineNumber;
            if (!WriteMeasure(song, static_cast<int>(m), measures_[m])) return Fail();
        }
        song.Normalize();
        return song;
    }

private:
    // One "m" line kept for the second pass. Its words still point into the text given to Read.
    struct Measure {
        int lineNumber = 0;
        std::vector<std::string_view> chords;
        std::vector<std::string_view> notes;
    };

    bool ReadLine(std::string_view line) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0].starts_with("#")) return true;
        const std::string_view keyword = words[0];
        // Taken from the line rather than from the words, so that spaces inside a title or lyrics
        // line survive.
        const std::string_view rest = line.substr(line.find(keyword) + keyword.size());
        // A value of blanks only becomes empty; passing npos on to substr would throw.
        const std::string_view value = rest.empty() ? rest : rest.substr(rest.find_first_not_of(" \t") == std::string_view::npos ? rest.size() : rest.find_first_not_of(" \t"));
        if (keyword == "title") {
            title_ = std::string(value);
        } else if (keyword == "lyrics") {
            // The break goes in only when there is text before it, so empty lyrics lines at the
            // start leave no trace, while later ones give blank lines.
            if (!lyrics_.empty()) lyrics_ += "\r\n";
            lyrics_ += std::string(value);
        } else if (keyword == "beats") {
            // The beats must be set before the first measure.
            return words.size() == 2 && ParseInt(words[1], beats_) && (beats_ == 3 || beats_ == 4) && measures_.empty();
        } else if (keyword == "tempo") {
            return words.size() == 2 && ParseInt(words[1], tempo_) && tempo_ >= 30 && tempo_ <= 300;
        } else if (keyword == "famous") {
            int famous = 0;
            // The range is checked while the number is still an int; narrowed first, 256 would
            // turn into 0 and pass.
            if (words.size() != 2 || !ParseInt(words[1], famous) || famous < 0 || famous > 255) return false;
            famous_ = static_cast<uint8_t>(famous);
        } else if (keyword == "key") {
            if (words.size() != 2) return false;
            for (int k = 0; k < kKeyCount; ++k) {
                if (kKeys[static_cast<size_t>(k)].name == words[1]) {
                    key_ = k;
                    return true;
                }
            }
            return false;
        } else if (keyword == "m") {
            Measure measure;
            measure.lineNumber = lineNumber_;
            bool inNotes = false;
            for (size_t i = 1; i < words.size(); ++i) {
                if (words[i] == "|") {
                    inNotes = true;
                } else {
                    (inNotes ? measure.notes : measure.chords).push_back(words[i]);
                }
            }
            if (!inNotes || measure.notes.empty()) return false;
            measures_.push_back(std::move(measure));
        } else {
            return false;
        }
        return true;
    }

    bool WriteMeasure(CSongData& song, int m, const Measure& measure) {
        const size_t count = measure.chords.size();
        // A count of zero is refused here too, which the division below depends on. Two chords fit
        // only four beats, giving two beats each.
        if (count != 1 && count != static_cast<size_t>(beats_) && !(count == 2 && beats_ == 4)) return false;
        const int beatsPerChord = beats_ / static_cast<int>(count);
        for (size_t c = 0; c < count; ++c) {
            std::string_view name = measure.chords[c];
            if (name == "-") {
                if (previousChord_.empty()) return false;
                // The chord before may come from an earlier measure, so "-" can open any measure
                // but the first.
                name = previousChord_;
            }
            const SplitChord split = SplitChordText(name);
            const ChordIndexes indexes = QualityIndexOf(key_, split.root, split.rest.empty() ? " " : split.rest);
            if (indexes.rootIndex < 0 || indexes.quality < 0) return false;
            for (int b = 0; b < beatsPerChord; ++b) {
                // With two chords in four beats, the second (c = 1) fills beats 2 and 3.
                if (!song.SetChord(m, static_cast<int>(c) * beatsPerChord + b, indexes.rootIndex, indexes.quality, 1, 0)) {
                    return false;
                }
            }
            // name may be a view of previousChord_ itself, so a separate string is built before
            // the assignment.
            previousChord_ = std::string(name);
        }
        double position = 0;
        for (std::string_view note : measure.notes) {
            const size_t slash = note.find('/');
            if (slash == std::string_view::npos) return false;
            // Searching from the slash on splits "A4/2=さ" into pitch "A4", length "2" and syllable
            // "さ".
            const size_t equals = note.find('=', slash);
            int32_t value = 0;
            int durationIndex = 0;
            double length = 0;
            if (!ParsePitch(note.substr(0, slash), value)) return false;
            if (!ParseLength(note.substr(slash + 1, equals == std::string_view::npos ? std::string_view::npos : equals - slash - 1),
                             durationIndex, length)) {
                return false;
            }
            // position counts eighths from the start of the measure. At 1.5 the note goes to
            // eighth 1 with second = 1, its second half; at 3 it goes to eighth 3 with second = 0.
            const int eighth = static_cast<int>(std::floor(position));
            const int second = position > eighth ? 1 : 0;
            if (position + length > 2 * beats_) return false;
            if (!song.SetNoteLength(m, eighth, value, durationIndex, second)) return false;
            if (equals != std::string_view::npos && !song.SetLyric(m, eighth, note.substr(equals + 1), second)) return false;
            position += length;
        }
        // The sum is exact, being made of halves and wholes: 2 + 2 + 4 fills the 8 eighths of four
        // beats. A shorter measure fails here, a longer one at the check in the loop.
        return position == 2 * beats_;
    }

    Status Fail() const {
        Report report = SongReport(kSongTextBadLine);
        report.message += " (" + std::to_string(lineNumber_) + ")";
        return Status::Failed(report);
    }

    int lineNumber_ = 0;
    int beats_ = 4;
    int key_ = 0;
    int tempo_ = 120;
    uint8_t famous_ = 0;
    std::string title_;
    std::string lyrics_;
    // The chord last written, carried from measure to measure; empty until the first one.
    std::string previousChord_;
    std::vector<Measure> measures_;
};

}  // namespace

// Each call gets a fresh reader, so no setting or chord carries over from one text to the next.
Result<CSongData> ParseSongText(std::string_view text) { return CSongTextReader().Read(text); }

}  // namespace tonkura
