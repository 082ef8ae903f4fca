/*
 * Holds the fixed chord and key tables and builds chord names from their indices. Both name
 * functions give a major chord a trailing space, matching the first quality's suffix.
 */
#include "chords/ChordTables.h"

namespace tonkura {

// Suffixes here have at most five characters, so with a two-character root such as "C#" the name
// still fits kMaxChordNameBytes.
const std::array<ChordQuality, kQualityCount> kChordQualities = {{
    {" ", "メジャー", "MPo"},
    {"m", "マイナー", "mPo"},
    {"7", "セブンス", "MPs"},
    {"M7", "メジャーセブンス", "MPS"},
    {"m7", "マイナーセブンス", "mPs"},
    {"mM7", "マイナーメジャーセブンス", "mPS"},
    {"dim", "ディミニッシュ", "mdo"},
    {"sus4", "サスフォー", "4Po"},
    {"7sus4", "セブンスサスフォー", "4Ps"},
    {"aug", "オーギュメント", "MAo"},
    {"augM7", "オーギュメントメジャーセブンス", "MAS"},
    {"aug7", "オーギュメントセブンス", "MAs"},
    {"dim7", "ディミニッシュセブンス", "md6"},
    {"m7b5", "マイナーセブンスフラットヒィフス", "mds"},
    {"6", "シックス", "MP6"},
    {"add9", "アッドナインス", "MP9"},
    {"m6", "マイナーシックス", "mP6"},
    {"7b5", "セブンスフラットヒィフス", "Mds"},
    {"madd9", "マイナーアッドナインス", "mP9"},
    {"<b5>", "フラットヒィフス", "Mdo"},
    {"7<b5>", "セブンスフラットヒィフス", "Mds"},
}};

// Rows are found by suffix and their order differs from kChordQualities: "7" is row 4 here but
// quality 2 there. An interval may pass the octave, as 14 in "9", since CChordTones reduces it
// modulo 12.
const std::array<ChordToneRow, kChordToneRowCount> CHORD_TONE_TABLE = {{
    {"", {0, 4, 7, -1}},      {"m", {0, 3, 7, -1}},      {"dim", {0, 3, 6, -1}},   {"M7", {0, 4, 7, 11}},
    {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 7, 10}},     {"mM7", {0, 3, 7, 11}},   {"dim7", {0, 3, 6, 9}},
    {"augM7", {0, 4, 8, 11}}, {"aug", {0, 4, 8, -1}},    {"sus4", {0, 5, 7, -1}},  {"7sus4", {0, 5, 7, 10}},
    {"aug7", {0, 4, 8, 10}},  {"m7b5", {0, 3, 6, 10}},   {"6", {0, 4, 7, 9}},      {"9", {0, 4, 7, 14}},
    {"m6", {0, 3, 7, 9}},     {"7b5", {0, 4, 6, 10}},    {"add9", {0, 4, 7, 2}},   {"madd9", {0, 3, 7, 2}},
    {"<b5>", {0, 4, 6, -1}},  {"7<b5>", {0, 4, 6, 10}},
}};

// Majors fill 0 to 14 and minors 15 to 29 in the same signature order, so a key's relative minor
// is 15 further on: G is 1, Em 16. The tonic follows from the signature, 7 times it modulo 12,
// plus 9 for minor: F#m with 3 sharps gives 30, so 6.
const std::array<KeyInfo, kKeyCount> kKeys = {{
    {"C", 0, 0, 0},    {"G", 0, 1, 7},    {"D", 0, 2, 2},    {"A", 0, 3, 9},     {"E", 0, 4, 4},
    {"B", 0, 5, 11},   {"F#", 0, 6, 6},   {"C#", 0, 7, 1},   {"F", 0, -1, 5},    {"Bb", 0, -2, 10},
    {"Eb", 0, -3, 3},  {"Ab", 0, -4, 8},  {"Db", 0, -5, 1},  {"Gb", 0, -6, 6},   {"Cb", 0, -7, 11},
    {"Am", 1, 0, 9},   {"Em", 1, 1, 4},   {"Bm", 1, 2, 11},  {"F#m", 1, 3, 6},   {"C#m", 1, 4, 1},
    {"G#m", 1, 5, 8},  {"D#m", 1, 6, 3},  {"A#m", 1, 7, 10}, {"Dm", 1, -1, 2},   {"Gm", 1, -2, 7},
    {"Cm", 1, -3, 0},  {"Fm", 1, -4, 5},  {"Bbm", 1, -5, 10}, {"Ebm", 1, -6, 3}, {"Abm", 1, -7, 8},
}};

std::string KeyChordName(int key) {
    const std::string_view name = kKeys[(key >= 0 && key < kKeyCount) ? static_cast<size_t>(key) : 0].name;
    std::string chord(name);
    // The last letter alone tells minor from major here; mode is not consulted.
    if (name.back() != 'm') chord += ' ';
    return chord;
}

// Roots are always spelled with sharps: root 10 with quality 4 gives "A#m7", while KeyChordName
// can return flats such as "Bb ".
std::string ChordNameOf(int root, int quality) {
    if (root < 0 || root >= 12 || quality < 0 || quality >= kQualityCount) return {};
    return std::string(kRootNames[static_cast<size_t>(root)]) +
           std::string(kChordQualities[static_cast<size_t>(quality)].suffix);
}

}  // namespace tonkura
