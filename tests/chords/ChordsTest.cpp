/*
 * Checks how chord names are turned into four-character engine codes, into tones, and into the
 * symbols printed on a lead sheet, and how chord texts from elsewhere are split and matched to the
 * known qualities. The tests share no state; most run a table of cases through one function. Many
 * cases pin down what happens to unknown names, which differs from function to function.
 */
#include <gtest/gtest.h>

#include <array>

#include "chords/CChordTones.h"
#include "chords/ChordTables.h"
#include "chords/ChordText.h"

namespace tonkura {
namespace {

// A lower-case first letter is the flat of that note, so F# becomes g and G# becomes a, while Cb
// and E# turn into the naturals B and F. An unknown suffix falls back to plain major: "Cxyz" gives
// the same code as "C".
TEST(ChordCodeTest, NamesBecomeEngineCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"C ", "CMPo"},      {"Am", "AmPo"},  {"F#m7b5", "gmds"}, {"Bb ", "bMPo"}, {"Cb ", "BMPo"},
        {"----", "CMPS"},    {"Skip", "Skip"}, {"C9", "CMP9"},    {"Cxyz", "CMPo"}, {"E#7", "FMPs"},
        {"G#madd9", "amP9"}, {"D7<b5>", "DMds"}, {"C", "CMPo"},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ChordCodeOf(name), code);
    }
}

// The code replaces the first four bytes in place: "F#m7" becomes "gmds", and "b5", the zero and
// the "x" stay. The explicit length of 8 is needed to compare past the zero.
TEST(ChordCodeTest, BufferKeepsBytesAfterTheCode) {
    std::array<char, 8> buffer = {'F', '#', 'm', '7', 'b', '5', '\0', 'x'};
    ToChordCode(buffer);
    EXPECT_EQ(std::string(buffer.data(), 8), std::string("gmdsb5\0x", 8));
}

// Tones are semitones above C, wrapped at the octave: the fifth of Bm7b5 is 11 + 6 = 17, so 5. -1
// means no tone. Unlike in the engine codes, an unknown suffix here yields no tones at all.
TEST(ChordTonesTest, ToneTable) {
    struct Case {
        const char* name;
        std::array<int, 4> tones;
    };
    const Case cases[] = {
        {"Cadd9", {0, 4, 7, 2}},       {"Bm7b5", {11, 2, 5, 9}}, {"C", {0, 4, 7, -1}},
        {"Bb", {10, 2, 5, -1}},        {"Skip", {-1, -1, -1, -1}}, {"Cb", {11, 3, 6, -1}},
        {"C#xyz", {-1, -1, -1, -1}},   {"", {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CChordTones tones(c.name);
        EXPECT_EQ((std::array<int, 4>{tones.RootTone(), tones.Third(), tones.Fifth(), tones.FourthTone()}), c.tones);
    }
    // One byte per tone with the root highest: 00, 04, 07, and FF for the missing fourth tone.
    EXPECT_EQ(CChordTones("C").Packed(), 0x000407FFu);
}

TEST(ChordVocabularyTest, LongestNamesFitABeat) {
    for (int root = 0; root < 12; ++root) {
        for (int quality = 0; quality < kQualityCount; ++quality) {
            ASSERT_LE(ChordNameOf(root, quality).size(), kMaxChordNameBytes);
        }
    }
    EXPECT_EQ(ChordNameOf(10, 10), "A#augM7");
    EXPECT_EQ(ChordNameOf(12, 0), "");
    EXPECT_EQ(KeyChordName(0), "C ");
    EXPECT_EQ(KeyChordName(6), "F# ");
    // Key numbers do not count semitones: 9 is Bb here, whereas ChordNameOf spells that root, its
    // number 10, as A#.
    EXPECT_EQ(KeyChordName(9), "Bb ");
    EXPECT_EQ(KeyChordName(15), "Am");
    EXPECT_EQ(KeyChordName(27), "Bbm");
}

TEST(ChordTextTest, KaraokeTypesAndAnalysisTexts) {
    EXPECT_EQ(QualityOfKaraokeType("Maj7(9)"), 15);
    EXPECT_EQ(QualityOfKaraokeType("min7b5"), 13);
    EXPECT_EQ(QualityOfKaraokeType("unknown"), 0);

    struct Case {
        const char* text;
        const char* root;
        const char* suffix;
    };
    const Case cases[] = {
        {"Cm7(b9)", "C", "m7"}, {"C7(9)", "C", "7"},   {"EM7onE", "E", " "},  {"F#", "F#", " "},
        {"Bbm9", "Bb", "m"},    {"Gsus4(9)", "G", "sus4"}, {"A69", "A", "add9"}, {"Dm79", "D", "m7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SplitChord split = SplitChordText(c.text);
        EXPECT_EQ(split.root, c.root);
        EXPECT_EQ(NormalizeSuffix(split.rest), c.suffix);
    }
    // Keys with flats name black-key roots as flats, but any spelling is found.
    EXPECT_EQ(QualityIndexOf(9, "A#", "m7").rootIndex, 10);
    EXPECT_EQ(QualityIndexOf(0, "C", "").quality, 0);
    // Root and quality fail separately, each with -1. "m9" is not a known quality as it stands;
    // NormalizeSuffix first has to reduce it to "m".
    EXPECT_EQ(QualityIndexOf(0, "H", "m").rootIndex, -1);
    EXPECT_EQ(QualityIndexOf(0, "C", "m9").quality, -1);
}

// The bass counts semitones above the chord's root, and 0 adds no slash: D with 4 gives F#, Bb
// with 2 wraps round to C. The flats argument changes only how a black-key bass is spelled. Names
// that are not chords give an empty text.
TEST(ChordTextTest, ChordSymbolsAsALeadSheetPrintsThem) {
    struct Case {
        const char* name;
        int bass;
        bool flats;
        const char* symbol;
    };
    const Case cases[] = {
        {"C ", 0, false, "C"},        {"Am7", 0, false, "Am7"},       {"C ", 4, false, "C/E"},
        {"D ", 4, false, "D/F#"},     {"D ", 4, true, "D/Gb"},        {"Bb ", 2, false, "Bb/C"},
        {"Eb ", 4, false, "Eb/G"},    {"F ", 6, false, "F/B"},        {"Ab ", 1, false, "Ab/A"},
        {"C7<b5>", 0, false, "C7(b5)"}, {"G<b5>", 0, false, "G(b5)"}, {"Skip", 0, false, ""},
        {"----", 0, false, ""},       {"H7", 0, false, ""},           {"Cxyz", 0, false, ""},
        {"", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChordSymbolText(c.name, c.bass, c.flats), c.symbol);
    }
}

}  // namespace
}  // namespace tonkura
