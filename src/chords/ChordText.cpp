/*
 * Translates chord names between their written form, the engine's codes and printed text by
 * looking up roots and suffixes in shared tables. Results are often positions in kRootNames,
 * kFlatRootNames and kChordQualities, so reordering those tables changes what the functions
 * return. Analysis text is cut by SplitChordText, and its rest is reduced by NormalizeSuffix to a
 * suffix QualityIndexOf can look up. Song names go through ParseChordName, whose root and quality
 * ChordSymbolText prints with the help of PrintedSuffix. No state is kept between calls.
 */
#include "chords/ChordText.h"

#include <algorithm>
#include <array>
#include <utility>

#include "chords/ChordTables.h"
#include "common/Report.h"

namespace tonkura {

// Both spellings of a note must sit at the same position in the two tables, because the position
// alone is returned, whichever table matched.
int RootIndexOf(std::string_view rootText, bool preferFlats) {
    const auto& first = preferFlats ? kFlatRootNames : kRootNames;
    const auto& second = preferFlats ? kRootNames : kFlatRootNames;
    for (const auto* names : {&first, &second}) {
        for (size_t i = 0; i < names->size(); ++i) {
            if ((*names)[i] == rootText) return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

// Folds root and accidental into one character, a lower-case letter meaning the flat of that note.
// Enharmonic spellings meet: C# and Db both give 'd', while E# gives 'F' and Cb gives 'B'. An
// accidental other than '#' is looked up as a flat.
char RootCode(char letter, char accidental) {
    static constexpr std::array<std::pair<char, char>, 7> kSharpCodes = {
        {{'A', 'b'}, {'B', 'C'}, {'C', 'd'}, {'D', 'e'}, {'E', 'F'}, {'F', 'g'}, {'G', 'a'}}};
    static constexpr std::array<std::pair<char, char>, 7> kFlatCodes = {
        {{'A', 'a'}, {'B', 'b'}, {'C', 'B'}, {'D', 'd'}, {'E', 'e'}, {'F', 'E'}, {'G', 'g'}}};
    const auto& codes = accidental == '#' ? kSharpCodes : kFlatCodes;
    for (const auto& [from, to] : codes) {
        if (from == letter) return to;
    }
    // A letter the table does not know: say so and keep the letter.
    ReportError(Report{"CTKA", 0, "CTKAlgo::ErrorMsg"});
    return letter;
}

}  // namespace

std::string ChordCodeOf(std::string_view name) {
    // A name taken from a fixed-size buffer may carry a zero and leftover bytes; without this cut
    // they would count as part of the suffix.
    const size_t end = name.find('\0');
    if (end != std::string_view::npos) name = name.substr(0, end);
    // The two markers are tested on the first four characters only, and before the root is read,
    // or 'S' and '-' would be taken for root letters.
    if (name.substr(0, 4) == kChordBeyondSong) return "CMPS";
    if (name.substr(0, 4) == kChordSkip) return "Skip";
    // Must come before name[0] is read below; an empty name counts as plain C.
    if (name.empty()) return "CMPo";

    std::string code;
    std::string_view rest;
    if (name.size() >= 2 && (name[1] == '#' || name[1] == 'b')) {
        code += RootCode(name[0], name[1]);
        rest = name.substr(2);
    } else {
        code += name[0];
        rest = name.substr(1);
    }
    // Stays in force for a bare root and for a suffix the table lacks, so "C" gives "CMPo". An
    // unlisted suffix that starts with '9' becomes "MP9" instead.
    std::string_view quality = "MPo";
    if (!rest.empty()) {
        const auto match = std::find_if(kChordQualities.begin(), kChordQualities.end(),
                                        [&](const ChordQuality& q) { return q.suffix == rest; });
        if (match != kChordQualities.end()) {
            quality = match->engineCode;
        } else if (rest.front() == '9') {
            quality = "MP9";
        }
    }
    code += quality;
    return code;
}

void ToChordCode(std::span<char> buffer) {
    if (buffer.size() < 4) return;
    // The search ends at the buffer's end when there is no zero, so an unterminated buffer is read
    // only within its bounds.
    const std::string_view name(buffer.data(), static_cast<size_t>(std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin()));
    const std::string code = ChordCodeOf(name);
    // Exactly four characters are copied, so a code must never be shorter: one for the root and at
    // least three from the quality's engineCode.
    std::copy_n(code.begin(), 4, buffer.begin());
}

// Works in two steps, from type name to suffix and from suffix to its position in kChordQualities.
// Tensions without an entry of their own fall back to the basic chord: "7(b9)" goes by way of "7".
int QualityOfKaraokeType(std::string_view typeName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 35> kTypes = {{
        {"Maj", " "},         {"Maj6", "6"},       {"Maj7", "M7"},      {"Maj7(#11)", "M7"}, {"Maj(9)", "add9"},
        {"Maj7(9)", "add9"},  {"Maj6(9)", "6"},    {"aug", "aug"},      {"min", "m"},        {"min6", "m6"},
        {"min7", "m7"},       {"min7b5", "m7b5"},  {"min(9)", "m"},     {"min7(9)", "m7"},   {"min7(11)", "m7"},
        {"minMaj7", "mM7"},   {"minMaj7(9)", "mM7"}, {"dim", "dim"},    {"dim7", "dim7"},    {"7th", "7"},
        {"7sus4", "7sus4"},   {"7b5", "7b5"},      {"7(9)", "7"},       {"7(#11)", "7"},     {"7(13)", "7"},
        {"7(b9)", "7"},       {"7(b13)", "7"},     {"7(#9)", "7"},      {"Maj7aug", "augM7"}, {"7aug", "aug7"},
        {"1+8", " "},         {"1+5", " "},        {"sus4", "sus4"},    {"1+2+5", "add9"},   {"cc", " "},
    }};
    for (const auto& [type, suffix] : kTypes) {
        if (type != typeName) continue;
        for (size_t i = 0; i < kChordQualities.size(); ++i) {
            if (kChordQualities[i].suffix == suffix) return static_cast<int>(i);
        }
    }
    // Reached for an unknown type and also when the mapped suffix is not in kChordQualities.
    return 0;
}

// Turns "Cm7(9)" into root "C" and rest "m79", and "Cm7(b9)" into "C" and "m7". An empty text
// gives two empty strings.
SplitChord SplitChordText(std::string_view text) {
    std::string cut(text);
    // Has to run before the general cut at '(', which would drop the ninth along with the other
    // tensions. Text after "(9)" is lost.
    if (const size_t ninth = cut.find("(9)"); ninth != std::string::npos) cut = cut.substr(0, ninth) + "9";
    if (const size_t paren = cut.find('('); paren != std::string::npos) cut.resize(paren);
    if (const size_t lineBreak = cut.find_first_of("\r\n"); lineBreak != std::string::npos) cut.resize(lineBreak);
    SplitChord split;
    if (cut.empty()) return split;
    const size_t rootLength = (cut.size() >= 2 && (cut[1] == '#' || cut[1] == 'b')) ? 2 : 1;
    split.root = cut.substr(0, rootLength);
    split.rest = cut.substr(rootLength);
    return split;
}

// The order of the tests matters: exact vocabulary matches win, then special cases, then the loose
// search for 'm'. Tested after that search, "m79" would lose its seventh and come out as "m". What
// nothing matches becomes " ", the major suffix.
std::string NormalizeSuffix(std::string_view rest) {
    for (const ChordQuality& quality : kChordQualities) {
        if (quality.suffix == rest) return std::string(rest);
    }
    if (rest.find("sus4") != std::string_view::npos) return "sus4";
    if (rest.empty()) return " ";
    if (rest == "m79") return "m7";
    if (rest == "69" || rest == "9") return "add9";
    if (rest == "M79") return "M7";
    if (rest == "79") return "7";
    if (rest.find('m') != std::string_view::npos) return "m";
    return " ";
}

ChordIndexes QualityIndexOf(int key, std::string_view root, std::string_view suffix) {
    ChordIndexes indexes;
    // The range check guards the table access; a key outside it is treated as one without flats.
    const bool flats = key >= 0 && key < kKeyCount && kKeys[static_cast<size_t>(key)].signature < 0;
    // Root and quality are looked up independently, so one may be -1 while the other is valid.
    indexes.rootIndex = RootIndexOf(root, flats);
    for (size_t i = 0; i < kChordQualities.size(); ++i) {
        const std::string_view known = kChordQualities[i].suffix;
        if (known == suffix || (known == " " && suffix.empty())) {
            indexes.quality = static_cast<int>(i);
            break;
        }
    }
    return indexes;
}

std::optional<ChordParts> ParseChordName(std::string_view name) {
    const size_t end = name.find('\0');
    if (end != std::string_view::npos) name = name.substr(0, end);
    if (name.empty() || name.substr(0, 4) == kChordSkip || name.substr(0, 4) == kChordBeyondSong) return std::nullopt;
    // A '#' or 'b' counts as an accidental only in second place: "Bb7" splits into "Bb" and "7",
    // "C7<b5>" into "C" and "7<b5>".
    const size_t rootLength = (name.size() >= 2 && (name[1] == '#' || name[1] == 'b')) ? 2 : 1;
    ChordParts parts;
    parts.rootText = std::string(name.substr(0, rootLength));
    parts.rootIndex = RootIndexOf(parts.rootText, false);
    const std::string_view suffix = name.substr(rootLength);
    for (size_t i = 0; i < kChordQualities.size(); ++i) {
        const std::string_view known = kChordQualities[i].suffix;
        if (known == suffix || (known == " " && suffix.empty())) {
            parts.quality = static_cast<int>(i);
            break;
        }
    }
    // Both halves must be known, so a returned value has indexes that can be used on the tables
    // without another check.
    if (parts.rootIndex < 0 || parts.quality < 0) return std::nullopt;
    return parts;
}

std::string PrintedSuffix(int quality) {
    if (quality < 0 || quality >= kQualityCount) return {};
    std::string suffix(kChordQualities[static_cast<size_t>(quality)].suffix);
    // Major is stored as a single space, which would otherwise show up in the printed chord.
    if (suffix == " ") return {};
    std::replace(suffix.begin(), suffix.end(), '<', '(');
    std::replace(suffix.begin(), suffix.end(), '>', ')');
    return suffix;
}

std::string ChordSymbolText(std::string_view name, int bassInterval, bool preferFlats) {
    const std::optional<ChordParts> parts = ParseChordName(name);
    if (!parts) return {};
    std::string text = parts->rootText + PrintedSuffix(parts->quality);
    if (bassInterval > 0 && bassInterval < 12) {
        // Only the root text is searched for 'b'; the flat inside a suffix such as "7<b5>" has no
        // say in how the bass is spelled.
        const bool flats = preferFlats || parts->rootText.find('b') != std::string::npos;
        // Wraps past the octave: root index 10 with an interval of 4 makes 14, which becomes 2.
        const auto bass = static_cast<size_t>((parts->rootIndex + bassInterval) % 12);
        text += '/';
        text += flats ? kFlatRootNames[bass] : kRootNames[bass];
    }
    return text;
}

}  // namespace tonkura
