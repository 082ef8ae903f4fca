/*
 * Drives the guide with key strokes and checks what it then says, plays and stores, covering
 * movement, note entry, chord entry and measure editing. Press feeds the keys to the guide, and
 * the tests read the result from Last() for speech, sounds.calls for sound, and guide->Song() and
 * CurrentRow() for state. Song() refers to the live song, so tests also write through it to set up
 * a case. Positions are rows: an eighth has three cells, the third for triplets, so a beat of 4/4
 * takes 6 rows and a measure 24.
 */
#include <gmock/gmock.h>

#include "AppTestSupport.h"

namespace tonkura::test {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

using NavigationTest = CGuideFixture;

// The limits follow from 2 measures × 24 rows = 48, so rows run from 0 to 47. End lands on 46, the
// last sixteenth, because 47 is a triplet cell that needs Ctrl+Down. A move that cannot go further
// leaves the row alone and beeps, 880 at the start and 1760 at the end.
TEST_F(NavigationTest, MovesAndTheirLimitsInATwoMeasureSong) {
    struct Case {
        const char* keys;
        int row;
        const char* beep;  // "" for none
    };
    // Shift+Left and Left first return to the start of the current beat or measure when the
    // position is inside it: row 7 goes to 6, row 25 to 24. From a start they go back a whole one,
    // so a second Shift+Left reaches 0.
    const Case cases[] = {
        {"End", 46, ""},
        {"End Ctrl+Down", 47, ""},
        {"End Ctrl+Down Ctrl+Down", 47, "beep 1760"},
        {"Left", 0, "beep 880"},
        {"Up", 0, "beep 880"},
        {"Right", 24, ""},
        {"Right Right", 24, "beep 1760"},
        {"Right Left", 0, ""},
        {"Right Down Left", 24, ""},
        {"Down Down", 3, ""},  // the triplet cell is skipped
        {"Down Down Up", 1, ""},
        {"Shift+Down", 3, ""},
        {"Ctrl+Down Shift+Up", 0, ""},
        {"Shift+Up", 0, "beep 880"},
        {"Shift+Right Ctrl+Down Shift+Left", 6, ""},
        {"Shift+Right Ctrl+Down Shift+Left Shift+Left", 0, ""},
        {"End Home", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Two deletions cut the new song from 4 measures to 2; the assertion below stops the test
        // if that size changes, as the rows in the table depend on it.
        Press("Ctrl+N Delete Delete");
        ASSERT_EQ(guide->RowCount(), 48);
        // Drops the sounds of the setup, so that a beep found below belongs to the keys of this
        // case.
        sounds.calls.clear();
        Press(c.keys);
        EXPECT_EQ(guide->CurrentRow(), c.row);
        const bool beeped = !sounds.calls.empty() && sounds.calls.back().starts_with("beep");
        EXPECT_EQ(beeped ? sounds.calls.back() : std::string(), c.beep);
        // The end-of-song notice belongs to row 47 alone; row 46, where End stops, does not get
        // it.
        EXPECT_EQ(Last().ends_with("ここは、曲の末尾です。"), c.row == 47);
    }
}

TEST_F(NavigationTest, RowTextsInBothReadingModes) {
    Press("Ctrl+L");
    EXPECT_EQ(Last(), "[1ショウセツメ] [1ハクメ オモテ 1]　休符 コード Cメジャー");
    // The first row of a beat sounds its cell, then the chord softly.
    EXPECT_THAT(sounds.calls, testing::Contains("chord 000407FF soft"));
    Press("Down");
    EXPECT_EQ(Last(), "[1ショウセツメ] [1ハクメ オモテ 2]　音か休符を伸ばす");
    Press("Ctrl+Alt+R");
    EXPECT_EQ(Last(), "読み上げ方法を変更しました。");
    // Changing the reading mode must not move the position. From row 1 the next Shift+Right then
    // reaches row 6, read as [1][3][1]: measure 1, third eighth, first cell.
    EXPECT_EQ(guide->CurrentRow(), 1);
    Press("Shift+Right");
    EXPECT_EQ(Last(), "[1][3][1]　音か休符を伸ばす Cメジャー");
}

// In the notes-only mode the note, rest and cursor keys answer with their sounds alone;
// the mode is said on entering and leaving, and every other command still speaks.
TEST_F(NavigationTest, NotesOnlyModeAnswersWithSoundsAlone) {
    Press("Ctrl+Alt+N");
    EXPECT_EQ(Last(), "音だけモードをオンにしました。");
    // The count is taken after the mode announcement, so any speech from the keys below would
    // raise it.
    const size_t said = speech.spoken.size();
    sounds.calls.clear();
    Press("F Down 0 Up Shift+Down Right Left End Ctrl+Down");
    EXPECT_EQ(speech.spoken.size(), said);
    EXPECT_THAT(sounds.calls, testing::Contains(StartsWith("cell 60 ")));
    EXPECT_THAT(sounds.calls, testing::Contains(StartsWith("cell -1 ")));
    // The keys still edit while silent: F wrote at row 0, Down moved to row 1, and 0 put the rest
    // there.
    EXPECT_EQ(guide->Song().Cell(0, 1), CELL_REST);
    Press("Ctrl+L");
    EXPECT_THAT(Last(), StartsWith("["));
    Press("Ctrl+Alt+N");
    EXPECT_EQ(Last(), "音だけモードをオフにしました。");
    Press("Home");
    EXPECT_THAT(Last(), StartsWith("[1ショウセツメ] [1ハクメ オモテ 1]"));
}

TEST_F(NavigationTest, PitchFirstSaysTheNoteBeforeItsPlaceInBothReadingModes) {
    Press("Ctrl+Alt+P");
    EXPECT_EQ(Last(), "音の高さを先に読み上げます。");
    Press("F");
    EXPECT_EQ(Last(), "ｵｸﾀｰﾌﾞ5 ﾄﾞ　[1ショウセツメ] [1ハクメ オモテ 1] コード Cメジャー");
    Press("Down");
    EXPECT_EQ(Last(), "音か休符を伸ばす　[1ショウセツメ] [1ハクメ オモテ 2]");
    // Up returns to the note on row 0, so the same cell is now read in the short form, still with
    // its pitch first.
    Press("Ctrl+Alt+R Up");
    EXPECT_EQ(Last(), "ｵｸﾀｰﾌﾞ5 ﾄﾞ　[1][1][1] Cメジャー");
    Press("Ctrl+Alt+P");
    EXPECT_EQ(Last(), "位置を先に読み上げます。");
    Press("Ctrl+L");
    EXPECT_EQ(Last(), "[1][1][1]　ｵｸﾀｰﾌﾞ5 ﾄﾞ Cメジャー");
}

using NoteEntryTest = CGuideFixture;

// A quarter covers two eighths, that is four sixteenth cells: the pitch in the first and holds in
// the other three. The position moves 6 rows, to the cell just after the note.
TEST_F(NoteEntryTest, PitchThenLengthWritesTheNoteAndMovesPastIt) {
    Press("F 4");
    CSongData& song = guide->Song();
    EXPECT_EQ(song.Cell(0, 0), 60);
    EXPECT_EQ(song.Cell(0, 1), CELL_HOLD);
    EXPECT_EQ(song.Cell(1, 0), CELL_HOLD);
    EXPECT_EQ(song.Cell(1, 1), CELL_HOLD);
    // This cell was a hold of the opening rest. It must become a rest of its own, or the new note
    // would sound on through it.
    EXPECT_EQ(song.Cell(2, 0), CELL_REST);
    EXPECT_EQ(guide->CurrentRow(), 6);
    EXPECT_EQ(sounds.calls.back(), "cell 60 0 0 2.000000");
    EXPECT_EQ(Last(), "[1ショウセツメ] [1ハクメ オモテ 1]　ｵｸﾀｰﾌﾞ5 ﾄﾞ コード Cメジャー");  // the length says nothing
    Press("Ctrl+L");
    EXPECT_EQ(Last(), "[1ショウセツメ] [2ハクメ オモテ 1]　休符 コード Cメジャー");
}

TEST_F(NoteEntryTest, PitchKeys) {
    struct Case {
        const char* key;
        int32_t value;
    };
    // Shift raises a pitch key by an octave, 60 to 72 for F and 74 to 86 for ]. The song is not
    // reset between cases, so each key overwrites what the one before left in the first cell.
    const Case cases[] = {{"A", 55}, {"F", 60}, {"]", 74}, {"Shift+F", 72}, {":", 72}, {"Shift+]", 86}, {"0", CELL_REST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Press(std::string(c.key) + " Home");
        EXPECT_EQ(guide->Song().Cell(0, 0), c.value);
    }
}

// The new pitch replaces the hold at eighth 1 and thereby ends the first note there. The holds
// behind it are left as they were and now prolong 62 instead of 60.
TEST_F(NoteEntryTest, PitchOnAContinuationSplitsTheNote) {
    Press("F 8 Home Shift+Down G");
    EXPECT_EQ(guide->Song().Cell(0, 0), 60);
    EXPECT_EQ(guide->Song().Cell(1, 0), 62);
    EXPECT_EQ(guide->Song().Cell(2, 0), CELL_HOLD);
    EXPECT_EQ(guide->CurrentRow(), 3);
}

// Eight eighths fill the measure up to cell (7, 1), and 8 × 3 = 24 is the first row of the next
// measure, where the rest begins.
TEST_F(NoteEntryTest, DoubleHalfNoteFillsA44Measure) {
    Press("F Shift+8");
    EXPECT_EQ(guide->Song().Cell(7, 1), CELL_HOLD);
    EXPECT_EQ(guide->Song().Cell(8, 0), CELL_REST);
    EXPECT_EQ(guide->CurrentRow(), 24);
}

TEST_F(NoteEntryTest, LengthOnTheTripletCellIsRefused) {
    // A copy, since Song() gives the live song and comparing that with itself would prove nothing.
    const CSongData before = guide->Song();
    Press("Ctrl+Down Ctrl+Down 4");
    EXPECT_EQ(Last(), "3連音符のセルでは音の長さを指定できません。");
    EXPECT_TRUE(guide->Song() == before);
    EXPECT_EQ(guide->CurrentRow(), 2);
}

TEST_F(NoteEntryTest, LengthAtTheSongsEndStaysOnTheLastSixteenth) {
    Press("End F 8");
    EXPECT_EQ(guide->CurrentRow(), guide->RowCount() - 2);
    EXPECT_TRUE(Said("SGDT"));  // the song refused the length and said why
    // A length that fits ends the song; the position stays where a note goes in as usual.
    Press("Shift+Up Shift+Up F 4");
    // The two Shift+Up go from the last sixteenth to the start of its eighth, then to the eighth
    // before. A quarter from there ends exactly with the song, so the row after it does not exist
    // and the position falls back to the last sixteenth.
    EXPECT_EQ(guide->CurrentRow(), guide->RowCount() - 2);
    Press("G");
    const int lastEighth = guide->Song().EighthCount() - 1;
    // The first cell still holds the quarter, G takes the second sixteenth, and the third value
    // marks the eighth as not split into triplets.
    EXPECT_EQ(guide->Song().Eighth(lastEighth).cell, (std::array<int32_t, 3>{CELL_HOLD, 62, CELL_NOT_TRIPLET}));
}

using ChordEntryTest = CGuideFixture;

TEST_F(ChordEntryTest, AChangeRunsOnThroughEqualBeatsOfTheMeasure) {
    struct Case {
        const char* keys;
        std::vector<std::string> chords;  // beats 0..4
    };
    const Case cases[] = {
        {"Shift+Right Alt+K", {"C ", "G ", "G ", "F ", "C "}},
        {"Alt+K", {"G ", "G ", "G ", "F ", "C "}},
        {"Alt+Shift+M", {"Cm", "Cm", "Cm", "F ", "C "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Press("Ctrl+N");
        // A different chord on beat 3 to stop the run: a change on beat 1 carries over beat 2,
        // which has the same chord, and leaves beats 3 and 4 alone. The trailing space is part of
        // a plain major chord's name.
        guide->Song().MutableChord(3).name = "F ";
        Press(c.keys);
        std::vector<std::string> chords;
        for (int beat = 0; beat < 5; ++beat) chords.push_back(guide->Song().Chord(beat).name);
        EXPECT_EQ(chords, c.chords);
    }
    EXPECT_EQ(Last(), "Cマイナー");
    EXPECT_EQ(sounds.calls.back(), "chord 000307FF full");
}

TEST_F(ChordEntryTest, QualitiesRootsAndRefusals) {
    struct Case {
        const char* before;
        const char* keys;
        const char* after;
        const char* spoken;
    };
    // Root and quality change separately: Alt+Y turns Bbm into D#m and keeps the minor, while
    // Alt+Shift+7 keeps the root C and replaces the quality.
    const Case cases[] = {
        {"C7sus4", "Alt+C", "Caug", "Cオーギュメント"},
        {"C ", "Alt+Shift+C", "C7<b5>", "Cセブンスフラットヒィフス"},
        {"Bbm", "Alt+Y", "D#m", "D#マイナー"},
        {"C ", "Alt+Shift+7", "Cm7", "Cマイナーセブンス"},
        {"C ", "Alt+Shift+D", "Cm7b5", "Cマイナーセブンスフラットヒィフス"},
        {"Cxyz", "Alt+C", "Cxyz", ""},  // a quality outside the list stays
        {"C ", "Down Alt+K", "C ", "コードの変更はハクのオモテの先頭のセルでしかできません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Press("Ctrl+N");
        for (int beat = 0; beat < 4; ++beat) guide->Song().MutableChord(beat).name = c.before;
        Press(c.keys);
        EXPECT_EQ(guide->Song().Chord(0).name, c.after);
        EXPECT_EQ(Last(), c.spoken);
    }
}

// Beat 1 is resolved to the Am before it, so a new root G gives Gm and not a plain G. Beat 2
// continues the same chord, so the change runs on to it, and both beats then store the name
// instead of Skip.
TEST_F(ChordEntryTest, ASkipBeatIsChangedAsTheChordItContinues) {
    guide->Song().MutableChord(0).name = "Am";
    guide->Song().MutableChord(1).name = "Skip";
    guide->Song().MutableChord(2).name = "Skip";
    Press("Shift+Right Alt+K");
    EXPECT_EQ(guide->Song().Chord(1).name, "Gm");
    EXPECT_EQ(guide->Song().Chord(2).name, "Gm");
    EXPECT_EQ(Last(), "Gマイナー");
    // Beat 0 is still Am while beat 2 is now Gm, so the A7 below shows that a Skip takes its chord
    // from the beat before it.
    guide->Song().MutableChord(1).name = "Skip";
    Press("Alt+7");
    EXPECT_EQ(guide->Song().Chord(1).name, "A7");
}

TEST_F(ChordEntryTest, ChordDelayStopsAtItsLimits) {
    Press("Alt+X");
    EXPECT_EQ(Last(), "100ミリ秒");
    // More presses than are needed to come down from 100, so the last ones push against the lower
    // limit. The value must stay at 0 and agree in the speech, the window and the settings.
    for (int i = 0; i < 101; ++i) Press("Alt+Shift+X");
    EXPECT_EQ(Last(), "0ミリ秒");
    EXPECT_EQ(window.chordDelay, 0);
    EXPECT_EQ(guide->Settings().chordDelayInMs, 0);
}

// Eight measures whose first cells tell them apart: measure m holds note 60 + m.
class MeasureEditTest : public CGuideFixture {
protected:
    void SetUp() override {
        CGuideFixture::SetUp();
        Press("Insert Insert Insert Insert");
        // In 4/4 measure m starts at eighth m * 8. The notes go in after the insertions, so the
        // numbering matches the final order.
        for (int m = 0; m < 8; ++m) guide->Song().SetCell(m * 8, 0, 60 + m);
    }
    // Reads the measures back as their 1-based original numbers, 60 as 1 and 67 as 8. A measure
    // that does not begin with a note, such as a newly inserted one, gives 0.
    [[nodiscard]] std::vector<int> Order() const {
        std::vector<int> order;
        for (int m = 0; m < guide->Song().measureCount(); ++m) {
            const int32_t value = guide->Song().Cell(m * 8, 0);
            order.push_back(IsNote(value) ? value - 59 : 0);
        }
        return order;
    }
    // Home, then the measure (1-based) by Right.
    void GoTo(int measure) {
        std::string keys = "Home";
        for (int m = 1; m < measure; ++m) keys += " Right";
        Press(keys);
    }
};

// The destination is spoken as measure 9, one past the 8 there are, because a move inserts before
// its destination. A completed move clears the marks and puts the position back on row 0.
TEST_F(MeasureEditTest, MoveToTheEnd) {
    GoTo(2);
    Press("Ctrl+H");
    EXPECT_EQ(Last(), "2小節目を開始小節として指定しました。");
    GoTo(3);
    Press("Ctrl+Shift+H Ctrl+Shift+V");
    EXPECT_EQ(Last(), "開始 2小節目 終了 3小節目 移動先 9小節目で移動しました。");
    EXPECT_THAT(Order(), ElementsAre(1, 4, 5, 6, 7, 8, 2, 3));
    EXPECT_EQ(guide->RangeStart(), -1);
    EXPECT_EQ(guide->CurrentRow(), 0);
}

TEST_F(MeasureEditTest, MoveBeforeThePosition) {
    GoTo(5);
    Press("Ctrl+H");
    GoTo(6);
    Press("Ctrl+Shift+H");
    GoTo(2);
    Press("Ctrl+V");
    EXPECT_THAT(Order(), ElementsAre(1, 5, 6, 2, 3, 4, 7, 8));
    EXPECT_EQ(Last(), "開始 5小節目 終了 6小節目 移動先 2小節目で移動しました。");
}

// The copy goes in before measure 4 and the song grows by the 2 copied measures, 8 to 10. The
// marks are used up by it, so the second copy finds no range.
TEST_F(MeasureEditTest, CopyToThePositionAndToTheEnd) {
    GoTo(1);
    Press("Ctrl+H");
    GoTo(2);
    Press("Ctrl+Shift+H");
    GoTo(4);
    Press("Ctrl+C");
    EXPECT_EQ(Last(), "開始 1小節目 終了 2小節目 コピー先 4小節目でコピーしました。全部で10小節になりました。");
    EXPECT_THAT(Order(), ElementsAre(1, 2, 3, 1, 2, 4, 5, 6, 7, 8));
    Press("Ctrl+Shift+C");
    EXPECT_EQ(Last(), "コピーのための範囲が指定されていません。");
}

TEST_F(MeasureEditTest, RangesThatCannotBeUsedAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        int start, end, position;  // 1-based measures; the position last
        const char* keys;
        const char* spoken;
    };
    // Both ends of the range count as inside it, so a move of 2 to 4 onto measure 4 is refused
    // just as one onto 3 is.
    const Case cases[] = {
        {"delete everything", 1, 8, 1, "Ctrl+D", "最低１小節は残さなければなりませんので消せません。"},
        {"end before start: copy", 3, 2, 5, "Ctrl+C", "終了小節が開始小節より前にあるのでコピーできません。"},
        {"end before start: move", 3, 2, 5, "Ctrl+Shift+V", "終了小節が開始小節より前にあるので移動できません。"},
        {"end before start: delete", 3, 2, 5, "Ctrl+D", "終了小節が開始小節より前にあるので削除できません。"},
        {"move into itself", 2, 4, 3, "Ctrl+V", "移動先が移動する範囲の中にあるので移動できません。"},
        {"move to its own end", 2, 4, 4, "Ctrl+V", "移動先が移動する範囲の中にあるので移動できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marks are taken from the position, so start, end and destination have to be visited
        // in this order before the command. All cases share one song, which works because a
        // refusal changes nothing and the next case sets both marks anew.
        GoTo(c.start);
        Press("Ctrl+H");
        GoTo(c.end);
        Press("Ctrl+Shift+H");
        GoTo(c.position);
        Press(c.keys);
        EXPECT_EQ(Last(), c.spoken);
        EXPECT_THAT(Order(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
        EXPECT_EQ(guide->RangeStart(), c.start - 1);  // the marks stay for another try
    }
}

// Deleting measure 8 leaves marks that point past the 7 remaining, and they count as no range.
// Removing 1 to 6 then leaves the measure numbered 7, which Delete refuses to take.
TEST_F(MeasureEditTest, DeleteAllButOneAndMarksBeyondTheSong) {
    GoTo(8);
    Press("Ctrl+H Ctrl+Shift+H Delete");  // the marked measure is gone
    Press("Ctrl+C");
    EXPECT_EQ(Last(), "コピーのための範囲が指定されていません。");
    GoTo(1);
    Press("Ctrl+H");
    GoTo(6);
    Press("Ctrl+Shift+H Ctrl+D");
    EXPECT_EQ(Last(), "開始 1小節目 終了 6小節目で削除しました。全部で1小節になりました。");
    EXPECT_THAT(Order(), ElementsAre(7));
    Press("Delete");
    EXPECT_EQ(Last(), "最後の１小節は消せません。");
}

TEST_F(MeasureEditTest, InsertAndDeleteKeepTheRow) {
    Press("End Ctrl+Down");
    const int row = guide->CurrentRow();
    Press("Insert");
    EXPECT_EQ(Last(), "曲全体で9小節になりました。");
    // The new measure goes in before the current one, so the unchanged row 191 now lies in the
    // empty measure and the old last one follows it.
    EXPECT_EQ(guide->CurrentRow(), row);
    EXPECT_THAT(Order(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 0, 8));
    Press("End Ctrl+Down Delete");
    // The position was on row 215, the last of 9 measures. With 8 left that row is gone, so it is
    // brought back to the new last row, 191.
    EXPECT_EQ(guide->CurrentRow(), guide->RowCount() - 1);
    EXPECT_THAT(Order(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 0));
}

TEST_F(MeasureEditTest, GrowthPastTheRoomIsRefusedWithAReason) {
    // 8 measures and 248 more make 256, the most a song can have. They go in at the first row,
    // which pushes the measure holding note 60 to index 248.
    for (int i = 0; i < 248; ++i) guide->HandleKey(0x2D, false, false, false);
    guide->DrainEvents();
    EXPECT_EQ(guide->Song().measureCount(), 256);
    EXPECT_EQ(Last(), "曲全体で256小節になりました。");
    Press("Insert");
    EXPECT_EQ(guide->Song().measureCount(), 256);
    EXPECT_THAT(Last(), StartsWith("SGDT00000017 "));
    GoTo(1);
    Press("Ctrl+H Ctrl+Shift+H Ctrl+Shift+C");
    EXPECT_EQ(guide->Song().measureCount(), 256);
    EXPECT_THAT(Last(), HasSubstr("これ以上小節を増やせません。"));
    // A move does not grow the song: it works in a full song.
    Press("Ctrl+Shift+V");
    // The refused copy kept its marks, so the move needs no new ones. Taking the first measure to
    // the end shifts the others down by one index, which puts note 60 at 247.
    EXPECT_EQ(Last(), "開始 1小節目 終了 1小節目 移動先 257小節目で移動しました。");
    EXPECT_EQ(guide->Song().measureCount(), 256);
    EXPECT_EQ(guide->Song().Cell(247 * 8, 0), 60);  // the numbered measures moved up by one
}

}  // namespace
}  // namespace tonkura::test
