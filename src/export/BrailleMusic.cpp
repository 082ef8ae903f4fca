#include "export/BrailleMusic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>

#include "common/Files.h"

namespace tonkura {
namespace {

// North American ASCII braille, indexed by the cell's dots as a bit mask (dot 1 the lowest bit).
constexpr std::string_view kAsciiBraille = " A1B'K2L@CIF/MSP\"E3H9O6R^DJG>NTQ,*5<-U8V.%[$+X!&;:4\\0Z7(_?W]#Y)=";

constexpr int DotsMask(std::string_view dots) {
    int mask = 0;
    for (const char d : dots) mask |= 1 << (d - '1');
    return mask;
}

// Signs of the music code.
constexpr std::string_view kDot = "'";            // 3: after the note, once per dot
constexpr std::string_view kTie = "@C";           // 4, 14: after the tied note
constexpr std::string_view kTriplet = "2";        // 23: before the first note of the group
constexpr std::string_view kFinalBar = "<K";      // 126, 13: the double bar at the end
constexpr std::string_view kMusicHyphen = "\"";   // 5: a measure going on in the next line
constexpr std::string_view kSharp = "%";          // 146
constexpr std::string_view kFlat = "<";           // 126
constexpr std::string_view kNatural = "*";        // 16
constexpr char kNumberSign = '#';                 // 3456
constexpr char kCapitalSign = ',';                // 6
constexpr char kLetterSign = ';';                 // 56: a letter a-j right after a number

// The octave marks of octaves 1 to 7; below and above them the first and seventh doubled.
constexpr std::array<std::string_view, 7> kOctaveMarks = {"@", "^", "_", "\"", ".", ";", ","};

// The pitch letters are the cells of d to j (dots 1, 2, 4, 5); dots 3 and 6 give the value:
// neither an eighth, 6 a quarter, 3 a half, both a whole. Sixteenths share the whole's form
// and 32nds the half's, as the code has them.
constexpr std::array<std::string_view, 7> kStepDots = {"145", "15", "124", "1245", "125", "24", "245"};
// Rests by value, in the same order of forms: whole (and sixteenth), half, quarter, eighth.
constexpr std::array<std::string_view, 4> kRestDots = {"134", "136", "1236", "1346"};

int StepIndex(char step) {
    static constexpr std::string_view kSteps = "CDEFGAB";
    const size_t at = kSteps.find(step);
    return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

// 0 the whole form, 1 the half, 2 the quarter, 3 the eighth.
int ValueForm(NoteValue value) {
    switch (value) {
        case NoteValue::Whole:
        case NoteValue::Sixteenth: return 0;
        case NoteValue::Half: return 1;
        case NoteValue::Quarter: return 2;
        case NoteValue::Eighth: return 3;
    }
    return 2;
}

char NoteCell(char step, NoteValue value) {
    static constexpr std::array<std::string_view, 4> kValueDots = {"36", "3", "6", ""};
    const int mask = DotsMask(kStepDots[static_cast<size_t>(StepIndex(step))]) |
                     DotsMask(kValueDots[static_cast<size_t>(ValueForm(value))]);
    return kAsciiBraille[static_cast<size_t>(mask)];
}

char RestCell(NoteValue value) { return BrailleCell(kRestDots[static_cast<size_t>(ValueForm(value))]); }

// The cell of a digit written as a number's upper-cell letter (1 is a, 0 is j).
char UpperDigit(char digit) { return digit == '0' ? 'J' : static_cast<char>('A' + (digit - '1')); }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A chord symbol in the short-form scoring way: facsimile of the print, unspaced, in
// literary braille without contractions (capital signs as printed, the number sign before
// each number), music signs for the accidentals of the root, bass and altered degrees.
std::string ChordBraille(std::string_view symbol) {
    std::string out;
    bool inNumber = false;
    for (size_t i = 0; i < symbol.size(); ++i) {
        const char c = symbol[i];
        const bool afterRoot = i > 0 && symbol[i - 1] >= 'A' && symbol[i - 1] <= 'G';
        const bool beforeDigit = i + 1 < symbol.size() && IsDigit(symbol[i + 1]);
        if (IsDigit(c)) {
            if (!inNumber) out += kNumberSign;
            out += UpperDigit(c);
            inNumber = true;
            continue;
        }
        const bool wasNumber = inNumber;
        inNumber = false;
        if (c == '#') {
            out += kSharp;
        } else if (c == 'b' && (afterRoot || beforeDigit)) {
            out += kFlat;
        } else if (IsAsciiLetter(c)) {
            if (wasNumber && c >= 'a' && c <= 'j') out += kLetterSign;
            if (c >= 'A' && c <= 'Z') out += kCapitalSign;
            out += Upper(c);
        } else if (c == '(' || c == ')') {
            out += '7';  // 2356, both parentheses
        } else if (c == '+' || c == '-' || c == '/') {
            out += c;  // 346, 36, 34
        }
    }
    return out;
}

// The alteration each letter has from the key signature.
std::array<int, 7> KeyAlterations(int fifths) {
    static constexpr std::string_view kSharpOrder = "FCGDAEB";
    std::array<int, 7> alter{};
    const int count = std::min(std::abs(fifths), 7);
    for (int i = 0; i < count; ++i) {
        const size_t order = static_cast<size_t>(fifths > 0 ? i : 6 - i);
        alter[static_cast<size_t>(StepIndex(kSharpOrder[order]))] = fifths > 0 ? 1 : -1;
    }
    return alter;
}

// What the writing of the notes so far decides for the next one.
struct MusicState {
    int previousDiatonic = -1;  // the last note's letter counted from the lowest octave; -1 none
    bool markNext = true;       // the next note shows its octave whatever its interval
    std::map<int, int> alterations;  // accidentals in force in the measure, by diatonic pitch
};

struct Token {
    std::string cells;
    std::string syllable;
    bool rest = false;
};

struct Writer {
    std::array<int, 7> keyAlter{};
    bool flats = false;

    // The octave mark the note needs: on the first note of a line and after a chord symbol;
    // otherwise seconds and thirds never, fourths and fifths when the octave changes,
    // sixths and wider always.
    static std::string OctaveMark(int diatonic, const MusicState& state) {
        const int octave = diatonic / 7 - 1;
        bool mark = state.markNext || state.previousDiatonic < 0;
        if (!mark) {
            const int steps = std::abs(diatonic - state.previousDiatonic);
            mark = steps >= 5 || (steps >= 3 && diatonic / 7 != state.previousDiatonic / 7);
        }
        if (!mark) return {};
        if (octave < 1) return "@@";
        if (octave > 7) return ",,";
        return std::string(kOctaveMarks[static_cast<size_t>(octave - 1)]);
    }

    Token Note(const NotatedNote& note, const std::string& chords, MusicState& state, bool final) const {
        Token token;
        token.cells = chords;
        if (!chords.empty()) state.markNext = true;
        if (note.tupletStart) token.cells += kTriplet;
        if (note.pitch < 0) {
            token.rest = true;
            token.cells += RestCell(note.measureRest ? NoteValue::Whole : note.value);
        } else {
            const SpelledPitch spelled = SpellPitch(note.pitch, flats);
            const int step = StepIndex(spelled.step);
            const int diatonic = (spelled.octave + 1) * 7 + step;
            const auto inForce = state.alterations.find(diatonic);
            const int current = inForce != state.alterations.end() ? inForce->second : keyAlter[static_cast<size_t>(step)];
            // A note tied over keeps its accidental without showing it again.
            if (!note.tieStop && spelled.alter != current) {
                token.cells += spelled.alter > 0 ? kSharp : spelled.alter < 0 ? kFlat : kNatural;
                state.alterations[diatonic] = spelled.alter;
            }
            token.cells += OctaveMark(diatonic, state);
            token.cells += NoteCell(spelled.step, note.value);
            state.previousDiatonic = diatonic;
            state.markNext = false;
            token.syllable = note.lyric;
        }
        if (!note.measureRest) {
            for (int d = 0; d < note.dots; ++d) token.cells += kDot;
        }
        if (note.pitch >= 0 && note.tieStart) token.cells += kTie;
        if (final) token.cells += kFinalBar;
        return token;
    }
};

// The chord symbols written before each note: a chord goes before the note it starts on,
// or the one sounding when it starts.
std::vector<std::string> ChordsBeforeNotes(const NotatedMeasure& measure) {
    std::vector<std::string> before(measure.notes.size());
    size_t chord = 0;
    for (size_t n = 0; n < measure.notes.size(); ++n) {
        const NotatedNote& note = measure.notes[n];
        while (chord < measure.chords.size() && measure.chords[chord].start < note.start + note.duration) {
            before[n] += ChordBraille(measure.chords[chord].symbol);
            ++chord;
        }
    }
    return before;
}

std::string Joined(const std::vector<Token>& tokens) {
    std::string text;
    for (const Token& token : tokens) text += token.cells;
    return text;
}

std::string Centred(const std::string& cells) {
    if (cells.size() >= kBrailleLineCells) return cells;
    return std::string((kBrailleLineCells - cells.size()) / 2, ' ') + cells;
}

// Word lines: the syllables of a phrase joined by hyphens, a rest ending the phrase; indented
// two cells so they are told from music lines at once, and broken at spaces or after hyphens.
std::vector<std::string> WordLines(const std::vector<Token>& tokens) {
    std::string text;
    bool phraseEnded = false;
    for (const Token& token : tokens) {
        if (token.rest) {
            phraseEnded = true;
            continue;
        }
        const std::string romaji = RomajiOf(token.syllable);
        if (romaji.empty()) continue;
        if (!text.empty()) text += phraseEnded ? ' ' : '-';
        text += romaji;
        phraseEnded = false;
    }
    std::vector<std::string> lines;
    std::string cells = LiteraryBraille(text);
    constexpr size_t kIndent = 2;
    constexpr size_t kRoom = kBrailleLineCells - kIndent;
    while (!cells.empty()) {
        size_t cut = cells.size();
        if (cut > kRoom) {
            const size_t space = cells.rfind(' ', kRoom);
            const size_t hyphen = cells.rfind('-', kRoom - 1);
            if (space != std::string::npos && (hyphen == std::string::npos || space > hyphen)) {
                cut = space;
            } else if (hyphen != std::string::npos) {
                cut = hyphen + 1;
            } else {
                cut = kRoom;
            }
        }
        std::string line = cells.substr(0, cut);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty()) lines.push_back(std::string(kIndent, ' ') + line);
        cells.erase(0, cut);
        while (!cells.empty() && cells.front() == ' ') cells.erase(0, 1);
    }
    return lines;
}

class CLayout {
public:
    std::vector<std::vector<std::string>> parallels;

    [[nodiscard]] bool Empty() const { return line_.empty(); }
    [[nodiscard]] size_t Width() const { return line_.size(); }

    void Append(std::string_view separator, const std::vector<Token>& tokens) {
        line_ += separator;
        line_ += Joined(tokens);
        tokens_.insert(tokens_.end(), tokens.begin(), tokens.end());
    }
    void Flush() {
        if (line_.empty()) return;
        std::vector<std::string> parallel{line_};
        const std::vector<std::string> words = WordLines(tokens_);
        parallel.insert(parallel.end(), words.begin(), words.end());
        parallels.push_back(std::move(parallel));
        line_.clear();
        tokens_.clear();
    }

private:
    std::string line_;
    std::vector<Token> tokens_;
};

void WriteMeasure(const Writer& writer, const NotatedMeasure& measure, bool lastMeasure, MusicState& state,
                  CLayout& layout) {
    const std::vector<std::string> chords = ChordsBeforeNotes(measure);
    const auto render = [&](MusicState& s) {
        std::vector<Token> tokens;
        for (size_t n = 0; n < measure.notes.size(); ++n) {
            const bool final = lastMeasure && n + 1 == measure.notes.size();
            tokens.push_back(writer.Note(measure.notes[n], chords[n], s, final));
        }
        return tokens;
    };
    // Accidentals last to the bar line.
    MusicState start = state;
    start.alterations.clear();
    if (!layout.Empty()) {
        MusicState trial = start;
        const std::vector<Token> tokens = render(trial);
        if (layout.Width() + 1 + Joined(tokens).size() <= kBrailleLineCells) {
            layout.Append(" ", tokens);
            state = std::move(trial);
            return;
        }
        layout.Flush();
    }
    // A new line restates the octave of its first note.
    start.markNext = true;
    MusicState trial = start;
    const std::vector<Token> tokens = render(trial);
    if (Joined(tokens).size() <= kBrailleLineCells) {
        layout.Append("", tokens);
        state = std::move(trial);
        return;
    }
    // Longer than a line: broken between notes, the music hyphen ending the broken line.
    state = std::move(start);
    for (size_t n = 0; n < measure.notes.size(); ++n) {
        const bool final = lastMeasure && n + 1 == measure.notes.size();
        const size_t room = n + 1 == measure.notes.size() ? kBrailleLineCells : kBrailleLineCells - kMusicHyphen.size();
        MusicState before = state;
        Token token = writer.Note(measure.notes[n], chords[n], state, final);
        if (!layout.Empty() && layout.Width() + token.cells.size() > room) {
            layout.Append(kMusicHyphen, {});
            layout.Flush();
            state = std::move(before);
            state.markNext = true;
            token = writer.Note(measure.notes[n], chords[n], state, final);
        }
        layout.Append("", {token});
    }
}

// Decodes one UTF-8 character; returns 0 for a stray byte and steps over it.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return 0;
    }
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    at += length;
    return cp;
}

// Hiragana from U+3041 to U+3096; katakana are the same 0x60 higher.
constexpr std::array<std::string_view, 86> kKanaRomaji = {
    "a",  "a",  "i",   "i",  "u",  "u",   "e",  "e",  "o",  "o",  "ka", "ga", "ki", "gi", "ku", "gu", "ke",
    "ge", "ko", "go",  "sa", "za", "shi", "ji", "su", "zu", "se", "ze", "so", "zo", "ta", "da", "chi", "ji",
    "",   "tsu", "zu", "te", "de", "to",  "do", "na", "ni", "nu", "ne", "no", "ha", "ba", "pa", "hi", "bi",
    "pi", "fu", "bu",  "pu", "he", "be",  "pe", "ho", "bo", "po", "ma", "mi", "mu", "me", "mo", "ya", "ya",
    "yu", "yu", "yo",  "yo", "ra", "ri",  "ru", "re", "ro", "wa", "wa", "i",  "e",  "o",  "n",  "vu", "ka",
    "ke"};
constexpr uint32_t kFirstHiragana = 0x3041;
constexpr uint32_t kSmallTsu = 0x3063;
constexpr uint32_t kKatakanaOffset = 0x60;
constexpr uint32_t kLongVowelMark = 0x30FC;

bool IsSmallVowel(uint32_t cp) { return cp == 0x3041 || cp == 0x3043 || cp == 0x3045 || cp == 0x3047 || cp == 0x3049; }
bool IsSmallY(uint32_t cp) { return cp == 0x3083 || cp == 0x3085 || cp == 0x3087; }
bool IsVowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

}  // namespace

char BrailleCell(std::string_view dots) { return kAsciiBraille[static_cast<size_t>(DotsMask(dots))]; }

std::string BrailleSignatures(const LeadSheet& sheet) {
    std::string out;
    const int count = std::min(std::abs(sheet.fifths), 7);
    const std::string_view sign = sheet.fifths > 0 ? kSharp : kFlat;
    if (count >= 4) {
        out += kNumberSign;
        out += UpperDigit(static_cast<char>('0' + count));
        out += sign;
    } else {
        for (int i = 0; i < count; ++i) out += sign;
    }
    // The numeric time signature: the number sign, the beats in the upper cell, the beat's
    // value in the lower cell (the ASCII digits are the lower-cell numbers).
    out += kNumberSign;
    out += UpperDigit(static_cast<char>('0' + std::clamp(sheet.beatsPerMeasure, 1, 9)));
    out += '4';
    return out;
}

std::vector<std::vector<std::string>> BrailleParallels(const LeadSheet& sheet) {
    Writer writer;
    writer.keyAlter = KeyAlterations(sheet.fifths);
    writer.flats = sheet.flats;
    MusicState state;
    CLayout layout;
    for (size_t m = 0; m < sheet.measures.size(); ++m) {
        WriteMeasure(writer, sheet.measures[m], m + 1 == sheet.measures.size(), state, layout);
    }
    layout.Flush();
    return std::move(layout.parallels);
}

std::string RomajiOf(std::string_view utf8) {
    std::string out;
    size_t lastKana = 0;  // the length of the last kana's romaji at the end of out; 0 after anything else
    bool doubled = false;  // a small tsu waits for the consonant it doubles
    bool afterN = false;
    size_t at = 0;
    while (at < utf8.size()) {
        uint32_t cp = NextCodePoint(utf8, at);
        if (cp >= 0x30A1 && cp <= 0x30F6) cp -= kKatakanaOffset;
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width ASCII
        if (cp == 0x3000) cp = ' ';
        if (cp >= kFirstHiragana && cp < kFirstHiragana + kKanaRomaji.size()) {
            if (cp == kSmallTsu) {
                doubled = true;
                continue;
            }
            std::string romaji(kKanaRomaji[cp - kFirstHiragana]);
            if (IsSmallY(cp) && lastKana >= 2 && out.back() == 'i') {
                // kya, sha, cha, ja: the i of the kana before gives way.
                out.pop_back();
                const bool palatal = out.ends_with("sh") || out.ends_with("ch") || out.ends_with("j");
                out += palatal ? romaji.substr(1) : romaji;
                continue;
            }
            if (IsSmallVowel(cp) && lastKana >= 1 && IsVowel(out.back())) {
                // fa, ti, she, wi: the small vowel replaces the vowel of the kana before.
                if (lastKana == 1 && out.back() == 'u') {
                    out.back() = 'w';
                    out += romaji;
                } else {
                    out.back() = romaji[0];
                }
                continue;
            }
            if (doubled && !romaji.empty() && !IsVowel(romaji[0]) && romaji != "n") {
                out += romaji.starts_with("ch") ? 't' : romaji[0];
            }
            if (afterN && (IsVowel(romaji[0]) || romaji[0] == 'y')) out += '\'';
            out += romaji;
            lastKana = romaji.size();
            afterN = romaji == "n";
            doubled = false;
            continue;
        }
        if (cp == kLongVowelMark) {
            if (!out.empty() && IsVowel(out.back())) out += out.back();
            continue;
        }
        lastKana = 0;
        afterN = false;
        doubled = false;
        const bool kept = cp < 0x80 && (IsAsciiLetter(static_cast<char>(cp)) || IsDigit(static_cast<char>(cp)) ||
                                        std::string_view(" -'.,?!").find(static_cast<char>(cp)) != std::string_view::npos);
        if (kept) out += static_cast<char>(cp);
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string LiteraryBraille(std::string_view ascii) {
    std::string out;
    bool inNumber = false;
    bool capitalWord = false;  // a word all in capitals takes the double capital sign once
    for (size_t i = 0; i < ascii.size(); ++i) {
        const char c = ascii[i];
        if (IsDigit(c)) {
            if (!inNumber) out += kNumberSign;
            out += UpperDigit(c);
            inNumber = true;
            continue;
        }
        const bool wasNumber = inNumber;
        inNumber = false;
        if (IsAsciiLetter(c)) {
            if (i == 0 || !IsAsciiLetter(ascii[i - 1])) {
                size_t end = i;
                bool allCapitals = true;
                for (; end < ascii.size() && IsAsciiLetter(ascii[end]); ++end) allCapitals = allCapitals && ascii[end] <= 'Z';
                capitalWord = allCapitals && end - i >= 2;
                if (capitalWord) out.append(2, kCapitalSign);
            }
            if (wasNumber && c >= 'a' && c <= 'j') out += kLetterSign;
            if (c >= 'A' && c <= 'Z' && !capitalWord) out += kCapitalSign;
            out += Upper(c);
            continue;
        }
        switch (c) {
            case ' ': out += ' '; break;
            case '-': out += '-'; break;   // 36
            case '\'': out += '\''; break; // 3
            case ',': out += '1'; break;   // 2
            case '.': out += '4'; break;   // 256
            case '?': out += '8'; break;   // 236
            case '!': out += '6'; break;   // 235
            default: break;
        }
    }
    return out;
}

std::string BrailleMusicOf(const LeadSheet& sheet) {
    std::vector<std::vector<std::string>> groups;
    const std::string title = LiteraryBraille(RomajiOf(sheet.title));
    std::vector<std::string> heading;
    if (!title.empty()) heading.push_back(Centred(title.substr(0, kBrailleLineCells)));
    heading.push_back(Centred(BrailleSignatures(sheet)));
    groups.push_back(std::move(heading));
    for (std::vector<std::string>& parallel : BrailleParallels(sheet)) groups.push_back(std::move(parallel));

    std::string text;
    size_t linesOnPage = 0;
    for (const std::vector<std::string>& group : groups) {
        // A music line stays on the page of its words, unless together they fill more than one.
        if (linesOnPage > 0 && linesOnPage + group.size() > kBraillePageLines) {
            text += '\f';
            linesOnPage = 0;
        }
        for (const std::string& line : group) {
            if (linesOnPage == kBraillePageLines) {
                text += '\f';
                linesOnPage = 0;
            }
            text += line;
            text += "\r\n";
            ++linesOnPage;
        }
    }
    return text;
}

Status WriteBrailleMusic(const CSongData& song, const std::string& fallbackTitle, const std::string& path) {
    const std::string text = BrailleMusicOf(MakeLeadSheet(song, fallbackTitle));
    return WriteFileAtomically(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace tonkura
