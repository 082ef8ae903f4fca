#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/Files.h"
#include "export/BrailleMusic.h"
#include "song/SongFile.h"
#include "support/RunCommand.h"
#include "support/TemporaryFolder.h"
#include "SmallSong.h"

namespace tonkura::test {
namespace {

// Fixtures: short passages written out by hand in braille music, one rule each. Pitches are
// MIDI numbers (60 is middle C, C4); the braille is North American ASCII braille.

int DurationOf(NoteValue value) {
    switch (value) {
        case NoteValue::Whole: return 48;
        case NoteValue::Half: return 24;
        case NoteValue::Quarter: return 12;
        case NoteValue::Eighth: return 6;
        case NoteValue::Sixteenth: return 3;
    }
    return 12;
}

NotatedNote Note(int pitch, NoteValue value, int dots = 0) {
    NotatedNote note;
    note.pitch = pitch;
    note.value = value;
    note.dots = dots;
    note.duration = DurationOf(value) * (dots == 0 ? 4 : dots == 1 ? 6 : 7) / 4;
    return note;
}
NotatedNote Rest(NoteValue value) { return Note(-1, value); }
NotatedNote MeasureRest() {
    NotatedNote rest = Note(-1, NoteValue::Whole);
    rest.measureRest = true;
    return rest;
}
NotatedNote Sung(NotatedNote note, const char* syllable) {
    note.lyric = syllable;
    return note;
}
NotatedNote TiedOn(NotatedNote note) {
    note.tieStart = true;
    return note;
}
NotatedNote TiedFrom(NotatedNote note) {
    note.tieStop = true;
    return note;
}
// Three triplet sixteenths in the time of two.
std::vector<NotatedNote> Triplet(int first, int second, int third) {
    std::vector<NotatedNote> notes;
    for (const int pitch : {first, second, third}) {
        NotatedNote note = Note(pitch, NoteValue::Sixteenth);
        note.duration = 2;
        note.triplet = true;
        notes.push_back(note);
    }
    notes.front().tupletStart = true;
    notes.back().tupletStop = true;
    return notes;
}
std::vector<NotatedNote> operator+(std::vector<NotatedNote> a, const std::vector<NotatedNote>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr NoteValue W = NoteValue::Whole;
constexpr NoteValue Hf = NoteValue::Half;
constexpr NoteValue Q = NoteValue::Quarter;
constexpr NoteValue E = NoteValue::Eighth;
constexpr NoteValue S = NoteValue::Sixteenth;

LeadSheet Sheet(const std::vector<std::vector<NotatedNote>>& measures, int fifths = 0) {
    LeadSheet sheet;
    sheet.fifths = fifths;
    sheet.flats = fifths < 0;
    for (const std::vector<NotatedNote>& notes : measures) {
        NotatedMeasure measure;
        int at = 0;
        for (NotatedNote note : notes) {
            note.start = at;
            at += note.duration;
            measure.notes.push_back(note);
        }
        sheet.measures.push_back(measure);
    }
    return sheet;
}
LeadSheet WithChord(LeadSheet sheet, size_t measure, int start, const char* symbol) {
    NotatedChord chord;
    chord.start = start;
    chord.symbol = symbol;
    sheet.measures[measure].chords.push_back(chord);
    return sheet;
}

std::vector<std::string> Lines(const LeadSheet& sheet) {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& parallel : BrailleParallels(sheet)) {
        lines.insert(lines.end(), parallel.begin(), parallel.end());
    }
    return lines;
}

struct Fixture {
    const char* rule;
    LeadSheet sheet;
    std::vector<std::string> braille;
};

TEST(BrailleMusicTest, FixturesOfTheCodeOneRuleEach) {
    const std::vector<Fixture> fixtures = {
        // Octave marks: the first note shows its octave; middle C begins the fourth octave (dot 5).
        {"first note", Sheet({{Note(60, Q)}}), {R"("?<K)"}},
        // Seconds and thirds never take a mark, even across the line between two octaves.
        {"seconds and thirds", Sheet({{Note(59, Q), Note(60, Q), Note(64, Q), Note(60, Q)}}), {R"(_W?$?<K)"}},
        // Fourths and fifths take a mark only when the note leaves the octave of the one before.
        {"fourths and fifths", Sheet({{Note(55, Q), Note(60, Q), Note(65, Q), Note(59, Q)}}), {R"(_\"?]_W<K)"}},
        {"fourth and fifth in one octave", Sheet({{Note(60, Q), Note(65, Q), Note(60, Q), Note(67, Q)}}),
         {R"("?]?\<K)"}},
        // Sixths and wider always take a mark.
        {"sixths and wider", Sheet({{Note(60, Q), Note(69, Q), Note(60, Q), Note(72, Q)}}), {R"("?"["?.?<K)"}},
        // Below the first octave and above the seventh the marks of dots 4 and 6 are doubled.
        {"outer octaves", Sheet({{Note(21, Q), Note(108, Q)}}), {R"(@@[,,?<K)"}},
        // Note values: the eighths are the letters d to j; dot 6 makes quarters, dot 3 halves,
        // both wholes; sixteenths share the forms of wholes.
        {"eighths", Sheet({{Note(60, E), Note(62, E), Note(64, E), Note(65, E), Note(67, E), Note(69, E), Note(71, E)}}),
         {R"("DEFGHIJ<K)"}},
        {"quarters", Sheet({{Note(60, Q), Note(62, Q), Note(64, Q), Note(65, Q), Note(67, Q), Note(69, Q), Note(71, Q)}}),
         {R"("?:$]\[W<K)"}},
        {"halves", Sheet({{Note(60, Hf), Note(62, Hf), Note(64, Hf), Note(65, Hf), Note(67, Hf), Note(69, Hf), Note(71, Hf)}}),
         {R"("NOPQRST<K)"}},
        {"wholes", Sheet({{Note(60, W), Note(62, W), Note(64, W), Note(65, W), Note(67, W), Note(69, W), Note(71, W)}}),
         {R"("YZ&=(!)<K)"}},
        {"sixteenths", Sheet({{Note(60, S), Note(62, S), Note(64, S), Note(65, S)}}), {R"("YZ&=<K)"}},
        // Dots: dot 3 after the note, once for each dot.
        {"dotted half", Sheet({{Note(60, Hf, 1), Note(62, Q)}}), {R"("N':<K)"}},
        {"dotted quarter", Sheet({{Note(60, Q, 1), Note(62, E)}}), {R"("?'E<K)"}},
        {"double dot", Sheet({{Note(60, Q, 2), Note(62, S)}}), {R"("?''Z<K)"}},
        // Rests: whole m, half u, quarter v, eighth x; a sixteenth rest has the whole's form and
        // a whole rest stands for a measure of rest in any time.
        {"measure rest", Sheet({{MeasureRest()}}), {"M<K"}},
        {"rests", Sheet({{Rest(Q), Rest(E), Rest(S), Rest(S), Rest(Hf)}}), {"VXMMU<K"}},
        // The octave of the note after a rest counts from the note before the rest.
        {"rest between notes", Sheet({{Note(60, Q), Rest(Q), Note(64, Q), Rest(Q)}}), {R"("?V$V<K)"}},
        // Tie: dots 4, 14 after the first of the tied notes, here over a bar line.
        {"tie", Sheet({{Note(60, Hf), TiedOn(Note(60, Hf))}, {TiedFrom(Note(60, W))}}), {R"("NN@C Y<K)"}},
        // Triplet: dots 23 before the first note of the group of three.
        {"triplet", Sheet({Triplet(60, 62, 64) + std::vector{Note(65, E)}}), {R"(2"YZ&G<K)"}},
        // Bar lines: a space between measures; the double bar (dots 126, 13) ends the piece.
        {"bar line and final bar", Sheet({{Note(60, W)}, {Note(62, W)}}), {R"("Y Z<K)"}},
        // Accidentals: from the key signature, and lasting to the bar line (G major here).
        {"accidentals", Sheet({{Note(66, Q), Note(65, Q), Note(65, Q), Note(66, Q)}, {Note(66, Q)}}, 1),
         {R"("]*]]%] ]<K)"}},
        // Chord symbols in short-form scoring: the symbol in facsimile (capital signs, the number
        // sign, music accidentals) right before the note it stands over; that note shows its octave.
        {"chord symbols", WithChord(WithChord(Sheet({{Note(60, Hf), Note(64, Hf)}}), 0, 0, "C"), 0, 24, "Am7"),
         {R"(,C"N,AM#G"P<K)"}},
        // Words: the syllables sung in the line, below it, in uncontracted literary braille.
        {"lyric line",
         Sheet({{Sung(Note(60, Q), "さ"), Sung(Note(62, Q), "く"), Sung(Note(64, Q), "ら"), Rest(Q)},
                {Sung(Note(60, Q), "さ"), Sung(Note(62, Q), "く"), Sung(Note(64, Hf), "ら")}}),
         {R"("?:$V ?:P<K)", "  SA-KU-RA SA-KU-RA"}},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.rule);
        EXPECT_EQ(Lines(fixture.sheet), fixture.braille);
    }
}

TEST(BrailleMusicTest, ChordSymbolsAreWrittenInFacsimile) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"F#m7b5", R"(,F%M#G<#E"?<K)"}, {"Bb/D", R"(,B</,D"?<K)"},   {"Csus4", R"(,CSUS#D"?<K)"},
        {"CM7", R"(,C,M#G"?<K)"},       {"C7(b5)", R"(,C#G7<#E7"?<K)"}, {"Cdim", R"(,CDIM"?<K)"},
    };
    for (const auto& [symbol, braille] : cases) {
        SCOPED_TRACE(symbol);
        EXPECT_EQ(Lines(WithChord(Sheet({{Note(60, Q)}}), 0, 0, symbol)), std::vector<std::string>{braille});
    }
}

TEST(BrailleMusicTest, KeyAndTimeSignatures) {
    // Up to three sharps or flats are repeated; four or more are counted with the number sign.
    // The time signature is the number sign, the upper number, and the lower number dropped.
    const std::vector<std::tuple<int, int, const char*>> cases = {
        {0, 4, "#D4"}, {1, 3, "%#C4"}, {-3, 4, "<<<#D4"}, {4, 4, "#D%#D4"}, {-6, 3, "#F<#C4"},
    };
    for (const auto& [fifths, beats, braille] : cases) {
        LeadSheet sheet;
        sheet.fifths = fifths;
        sheet.beatsPerMeasure = beats;
        EXPECT_EQ(BrailleSignatures(sheet), braille) << fifths << " " << beats;
    }
}

TEST(BrailleMusicTest, EveryCellHasItsOwnCharacter) {
    std::set<char> characters;
    for (int mask = 0; mask < 64; ++mask) {
        std::string dots;
        for (int d = 0; d < 6; ++d) {
            if ((mask & (1 << d)) != 0) dots += static_cast<char>('1' + d);
        }
        const char c = BrailleCell(dots);
        EXPECT_GE(c, 0x20);
        EXPECT_LE(c, 0x5F);
        characters.insert(c);
    }
    EXPECT_EQ(characters.size(), 64u);
    EXPECT_EQ(BrailleCell("145"), 'D');
    EXPECT_EQ(BrailleCell(""), ' ');
    EXPECT_EQ(BrailleCell("3456"), '#');
}

TEST(BrailleMusicTest, KanaBecomeRomajiAndTextUncontractedBraille) {
    const std::vector<std::pair<const char*, const char*>> romaji = {
        {"さくら", "sakura"}, {"きゃ", "kya"}, {"しゅ", "shu"},  {"ちょ", "cho"},     {"じゃ", "ja"},
        {"っか", "kka"},      {"まっち", "matchi"}, {"こんや", "kon'ya"}, {"ファ", "fa"}, {"ティ", "ti"},
        {"ウィ", "wi"},       {"カー", "kaa"},  {"を", "o"},     {"Love", "Love"},    {"愛", ""},
        {"ん", "n"},          {"ｌａ", "la"},
    };
    for (const auto& [text, expected] : romaji) EXPECT_EQ(RomajiOf(text), expected) << text;
    const std::vector<std::pair<const char*, const char*>> braille = {
        {"Love you", ",LOVE YOU"}, {"LOVE me", ",,LOVE ME"}, {"sa-ku-ra", "SA-KU-RA"}, {"2ban", "#B;BAN"}, {"1,2.", "#A1#B4"}, {"ok?", "OK8"},
    };
    for (const auto& [text, expected] : braille) EXPECT_EQ(LiteraryBraille(text), expected) << text;
}

TEST(BrailleMusicTest, LinesBreakBetweenMeasuresAndLongMeasuresWithTheMusicHyphen) {
    // Eight measures fill a line to its 40 cells; the ninth begins the next and restates its octave.
    const std::vector<NotatedNote> scale = {Note(60, Q), Note(62, Q), Note(64, Q), Note(65, Q)};
    const std::vector<std::vector<NotatedNote>> nine(9, scale);
    EXPECT_EQ(Lines(Sheet(nine)), (std::vector<std::string>{R"("?:$] ?:$] ?:$] ?:$] ?:$] ?:$] ?:$] ?:$])",
                                                            R"("?:$]<K)"}));

    // A measure longer than a line breaks between notes, the music hyphen (dot 5) ending the
    // first part; the accidentals in force go on, the octave is shown again.
    std::vector<NotatedNote> long_;
    for (int i = 0; i < 24; ++i) long_.push_back(Note(i % 2 == 0 ? 61 : 60, S));
    std::string first = R"(%"Y)";
    for (int i = 0; i < 9; ++i) first += "*Y%Y";
    EXPECT_EQ(Lines(Sheet({long_})), (std::vector<std::string>{first + "\"", R"(*"Y%Y*Y%Y*Y<K)"}));
}

TEST(BrailleMusicTest, TheFileIsPagedWithParallelsKeptTogether) {
    std::vector<std::vector<NotatedNote>> measures;
    for (int m = 0; m < 60; ++m) {
        measures.push_back({Sung(Note(60, Q), "さ"), Sung(Note(62, Q), "く"), Sung(Note(64, Q), "ら"),
                            Sung(Note(65, Q), "が")});
    }
    LeadSheet sheet = Sheet(measures);
    sheet.title = "さくら";
    const std::string text = BrailleMusicOf(sheet);
    ASSERT_TRUE(text.starts_with(std::string(17, ' ') + "SAKURA\r\n" + std::string(18, ' ') + "#D4\r\n"));
    size_t pages = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t feed = text.find('\f', start);
        const std::string page = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        ++pages;
        std::vector<std::string> lines;
        for (size_t at = 0; at < page.size();) {
            const size_t end = page.find("\r\n", at);
            ASSERT_NE(end, std::string::npos);
            lines.push_back(page.substr(at, end - at));
            at = end + 2;
        }
        EXPECT_LE(lines.size(), kBraillePageLines);
        for (const std::string& line : lines) EXPECT_LE(line.size(), kBrailleLineCells) << line;
        // A page never begins with the words of a line on the page before.
        if (pages > 1) {
            EXPECT_NE(lines.front().substr(0, 2), "  ");
        }
        start = feed == std::string::npos ? text.size() : feed + 1;
    }
    EXPECT_GE(pages, 2u);
}

TEST(BrailleMusicTest, TheSongIsWrittenAsABrailleFile) {
    // The lead sheets' small song (the tempo is not written in braille).
    CSongData song = SmallLeadSheetSong();
    ASSERT_EQ(song.measureCount(), 2);
    song.attributes().title = "うた";

    CTemporaryFolder folder;
    const std::string path = folder.File("song.brf");
    ASSERT_TRUE(WriteBrailleMusic(song, "unused", path));
    const std::vector<uint8_t> bytes = folder.Read("song.brf");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(18, ' ') + "UTA\r\n" + std::string(18, ' ') +
                                                           "#D4\r\n" + R"(,C"?V,C/,E2"Z&=H[@C ,AM#G"[VU<K)" +
                                                           "\r\n  SA\r\n");
}

// Every library song: only braille cells, lines and pages within their sizes, and the
// final bar. The command writes the same bytes (checked on one song: each run of the
// program costs seconds).
TEST(BrailleMusicTest, EveryLibrarySongIsWrittenAndTheCommandWritesTheSame) {
    CTemporaryFolder folder;
    size_t songs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TONKURA_SOURCE_DATA) + "/Archive")) {
        if (entry.path().extension() != ".mwd") continue;
        ++songs;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        Result<CSongData> song = OpenSongFile(entry.path().string(), 4, 4, 0);
        ASSERT_TRUE(song);
        const std::string text = BrailleMusicOf(MakeLeadSheet(song.value(), name));
        size_t line = 0;
        size_t lines = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\f') {
                lines = 0;
            } else if (c == '\r') {
                ASSERT_EQ(text[i + 1], '\n');
                ++i;
                line = 0;
                ASSERT_LE(++lines, kBraillePageLines);
            } else {
                ASSERT_TRUE(c >= 0x20 && c <= 0x5F) << static_cast<int>(c);
                ASSERT_LT(line++, kBrailleLineCells);
            }
        }
        EXPECT_NE(text.find("<K\r\n"), std::string::npos);
        if (name != "sakura-sakura") continue;
        const CommandRun run = RunCommand(std::string(TONKURA_BINARY) + " export " + ShellQuoted(entry.path().string()) +
                                          " " + ShellQuoted(folder.File(name + ".BRF")) + " 2>&1");
        ASSERT_EQ(run.exitCode, 0) << run.out;
        const std::vector<uint8_t> bytes = folder.Read(name + ".BRF");
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
    EXPECT_GE(songs, 12u);
}

}  // namespace
}  // namespace tonkura::test
