/*
 * Pins down how CSongData stores a melody with its chords and lyrics, and how edits reshape it.
 * Time is cut into eighths of three cells, while chords are kept per beat, so a measure of 4 beats
 * spans 8 eighths and 4 chords. Tests build a song with a helper such as NewSong, NumberedSong or
 * TiedSong, edit it, then read cells and chords back. Where a refusal's code is checked, a
 * CRecordingReportSink is declared before the call, since the song is never handed one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "song/CSongData.h"
#include "song/SongErrors.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

// A cell holds a pitch or one of these marks. H continues whatever came before it, note or rest. N
// appears in the third cell of an eighth that is split in two; any other value there makes the
// eighth a triplet.
constexpr int32_t R = CELL_REST;
constexpr int32_t H = CELL_HOLD;
constexpr int32_t N = CELL_NOT_TRIPLET;

CSongData NewSong(int measures, int beats) {
    CSongData song;
    // ASSERT macros return without a value, so a helper that returns a song has to use EXPECT;
    // after a failed Reset the test goes on with the song as it is.
    EXPECT_TRUE(song.Reset(measures, beats, 0, 1));
    return song;
}

// Marks measure m with note m (cell 0 of its first eighth) and chord "m<m>".
CSongData NumberedSong(int measures, int beats) {
    CSongData song = NewSong(measures, beats);
    for (int m = 0; m < measures; ++m) {
        // Cells are addressed by eighth and chords by beat: in 3/4, measure 2 starts at eighth 12
        // but at beat 6. The mark is only a number to recognise the measure by, and in a song of
        // 256 measures it goes beyond the highest pitch, 127.
        song.SetCell(song.EighthIndex(m, 0), 0, m);
        song.MutableChord(m * beats).name = "m" + std::to_string(m);
    }
    return song;
}

// Reads only the first cell of each measure. That is enough to follow the measures' order, with R
// showing an inserted one, but chords have to be checked separately.
std::vector<int> MeasureMarks(const CSongData& song) {
    std::vector<int> marks;
    for (int m = 0; m < song.measureCount(); ++m) marks.push_back(song.Cell(song.EighthIndex(m, 0), 0));
    return marks;
}

std::array<int32_t, 3> Cells(const CSongData& song, int eighth) { return song.Eighth(eighth).cell; }

class SongShapeTest : public testing::TestWithParam<int> {};

// Walks the whole capacity and not just the song's four measures. Chords past the end read "----",
// while the eighths past it carry the same rest pattern as those inside; in 3/4 a rest starts at
// eighths 0, 6, 12 and so on.
TEST_P(SongShapeTest, NewSongIsWholeMeasureRestsOnTheKeyChord) {
    const int beats = GetParam();
    const CSongData song = NewSong(4, beats);
    for (int beat = 0; beat < kBeatCapacity; ++beat) {
        ASSERT_EQ(song.Chord(beat).name, beat < 4 * beats ? "C " : "----") << beat;
    }
    for (int e = 0; e < kEighthCapacity; ++e) {
        const int32_t first = e % (2 * beats) == 0 ? R : H;
        ASSERT_EQ(Cells(song, e), (std::array<int32_t, 3>{first, H, N})) << e;
    }
    EXPECT_EQ(song.attributes().tempo, 120);
    EXPECT_EQ(song.attributes().style, 1);
    EXPECT_EQ(song.attributes().category, 0);
}

TEST_P(SongShapeTest, CopyMeasuresInsertsCopiesOfTheRangeAsItWas) {
    const int beats = GetParam();
    CSongData song = NumberedSong(6, beats);
    // The target lies inside the copied range, so the copies must come from the song as it was
    // before room was made: 2, 3, 4 go in before the old measure 3, between the old 2 and 3.
    ASSERT_TRUE(song.CopyMeasures(2, 4, 3));
    EXPECT_EQ(MeasureMarks(song), (std::vector<int>{0, 1, 2, 2, 3, 4, 3, 4, 5}));
    EXPECT_EQ(song.Chord(3 * beats).name, "m2");
    // Six measures and three copies make nine, so this beat is the first one past the song.
    EXPECT_EQ(song.Chord(9 * beats).name, "----");

    // At both ends.
    CSongData ends = NumberedSong(3, beats);
    // A target equal to the measure count appends: 0 1 2 becomes 0 1 2 0. The next call then
    // copies the last two, 2 0, to the front.
    ASSERT_TRUE(ends.CopyMeasures(0, 0, 3));
    ASSERT_TRUE(ends.CopyMeasures(2, 3, 0));
    EXPECT_EQ(MeasureMarks(ends), (std::vector<int>{2, 0, 0, 1, 2, 0}));
}

TEST_P(SongShapeTest, RefusedMeasureOperationsChangeNothing) {
    const int beats = GetParam();
    const CSongData original = NumberedSong(6, beats);
    struct Case {
        const char* name;
        std::function<Status(CSongData&)> run;
        uint32_t code;
    };
    // Inserting measures 0 to room - 6 adds room - 5 of them to the six there, one too many: in
    // 4/4 that is 251 + 6 = 257 against a room of 256.
    const int roomMeasures = kBeatCapacity / beats;
    const Case cases[] = {
        {"copy past the end", [](CSongData& s) { return s.CopyMeasures(4, 6, 0); }, kSongBadRange},
        {"copy to beyond the end", [](CSongData& s) { return s.CopyMeasures(0, 1, 7); }, kSongBadRange},
        {"copy empty range", [](CSongData& s) { return s.CopyMeasures(3, 2, 0); }, kSongGeneralError},
        {"copy negative", [](CSongData& s) { return s.CopyMeasures(-1, 1, 0); }, kSongBadRange},
        {"insert past the room", [&](CSongData& s) { return s.InsertMeasures(0, roomMeasures - 6); }, kSongRoomFull},
        {"insert beyond the end", [](CSongData& s) { return s.InsertMeasures(7, 7); }, kSongBadRange},
        {"delete every measure", [](CSongData& s) { return s.DeleteMeasures(0, 99); }, kSongLastMeasure},
        {"delete beyond the end", [](CSongData& s) { return s.DeleteMeasures(6, 9); }, kSongBadRange},
        {"delete end before start", [](CSongData& s) { return s.DeleteMeasures(3, 1); }, kSongGeneralError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sink for each case keeps a code reported by an earlier case from satisfying this
        // one.
        test::CRecordingReportSink reports;
        CSongData song = original;
        EXPECT_FALSE(c.run(song));
        EXPECT_TRUE(reports.Has("SGDT", c.code));
        EXPECT_TRUE(song == original);
    }
}

TEST_P(SongShapeTest, InsertAndDeleteAtTheEnds) {
    const int beats = GetParam();
    CSongData song = NumberedSong(6, beats);
    // The arguments are the first and last positions the new measures will take, both included, so
    // (0, 0) inserts one at the front and (7, 8) adds two behind the seven there are by then.
    ASSERT_TRUE(song.InsertMeasures(0, 0));
    EXPECT_EQ(MeasureMarks(song), (std::vector<int>{R, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(song.Chord(0).name, "C ");
    ASSERT_TRUE(song.InsertMeasures(7, 8));  // append two
    EXPECT_EQ(song.measureCount(), 9);
    EXPECT_EQ(Cells(song, song.EighthIndex(8, 1)), (std::array<int32_t, 3>{H, H, N}));
    // The end is cut back to the last measure, so this removes just the two appended ones, 7 and
    // 8.
    ASSERT_TRUE(song.DeleteMeasures(7, 99));
    ASSERT_TRUE(song.DeleteMeasures(0, 0));
    EXPECT_EQ(MeasureMarks(song), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(song.Chord(6 * beats).name, "----");

    // Filling the room exactly is allowed; one more measure is not.
    CSongData full = NewSong(1, beats);
    // One measure plus positions 1 to room - 1 gives exactly the room: 256 measures in 4/4, 341 in
    // 3/4.
    ASSERT_TRUE(full.InsertMeasures(1, kBeatCapacity / beats - 1));
    EXPECT_EQ(full.measureCount(), kBeatCapacity / beats);
    test::CRecordingReportSink reports;
    EXPECT_FALSE(full.InsertMeasures(0, 0));
    EXPECT_FALSE(full.CopyMeasures(0, 0, 0));
}

// The generator puts the measure's shape in the test name in place of a bare index, so a failure
// shows which one broke.
INSTANTIATE_TEST_SUITE_P(FourAndThree, SongShapeTest, testing::Values(4, 3),
                         [](const testing::TestParamInfo<int>& shape) { return shape.param == 4 ? "FourFour" : "ThreeFour"; });

TEST(SongDataTest, DeleteClampsTheEndOfTheRange) {
    CSongData song = NumberedSong(6, 4);
    ASSERT_TRUE(song.DeleteMeasures(5, 99));
    EXPECT_EQ(MeasureMarks(song), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SetNoteLengthTest, QuarterNoteInAWholeMeasureRest) {
    CSongData song = NewSong(4, 4);
    song.SetCell(0, 0, 60);
    // Lengths are counted in eighths and passed as an index into a table, so 2.0 is a quarter
    // note. The rest that filled the measure has to start again at eighth 2, or its H cells would
    // prolong the note.
    ASSERT_TRUE(song.SetNoteLength(0, 0, 60, CSongData::DurationIndex(2.0), 0));
    EXPECT_EQ(Cells(song, 0), (std::array<int32_t, 3>{60, H, N}));
    EXPECT_EQ(Cells(song, 1), (std::array<int32_t, 3>{H, H, N}));
    EXPECT_EQ(Cells(song, 2), (std::array<int32_t, 3>{R, H, N}));
    EXPECT_EQ(song.NoteLength(0, 0, 0), 2.0);
    double length = 0;
    // Asking at a continuation gives H itself, not the pitch it prolongs.
    EXPECT_EQ(song.ValueAndLength(0, 1, length, 0), H);
    EXPECT_EQ(song.ValueAndLength(0, 2, length, 0), R);
    EXPECT_EQ(length, 6.0);  // the rest holds through the measure
}

TEST(SetNoteLengthTest, LengthTable) {
    struct Case {
        const char* name;
        int eighth;
        int secondCell;
        double length;
        std::vector<std::array<int32_t, 3>> expected;  // eighths from 0
    };
    // In an eighth that is no triplet, a cell lasts half an eighth. A dotted eighth at cell 1
    // therefore takes that cell and both cells of the next eighth, and the rest resumes at eighth
    // 2; a plain eighth there ends after cell 0 of the next one, so the rest resumes at its cell
    // 1.
    const Case cases[] = {
        {"sixteenth at cell 0", 0, 0, 0.5, {{64, R, N}, {H, H, N}}},
        {"dotted eighth at cell 0", 0, 0, 1.5, {{64, H, N}, {H, R, N}, {H, H, N}}},
        {"eighth at cell 1", 0, 1, 1.0, {{R, 64, N}, {H, R, N}, {H, H, N}}},
        {"dotted eighth at cell 1", 0, 1, 1.5, {{R, 64, N}, {H, H, N}, {R, H, N}}},
        {"half and eighth at cell 0", 0, 0, 5.0, {{64, H, N}, {H, H, N}, {H, H, N}, {H, H, N}, {H, H, N}, {R, H, N}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSongData song = NewSong(4, 4);
        ASSERT_TRUE(song.SetNoteLength(0, c.eighth, 64, CSongData::DurationIndex(c.length), c.secondCell));
        for (size_t e = 0; e < c.expected.size(); ++e) EXPECT_EQ(Cells(song, static_cast<int>(e)), c.expected[e]) << e;
    }
}

TEST(SetNoteLengthTest, ShorteningLeavesARestAndLengtheningSwallowsTheNextNote) {
    // The fourth argument is a duration index, not a length: 3 is a quarter, 6 a half, 8 a dotted
    // half.
    CSongData song = NewSong(4, 4);
    ASSERT_TRUE(song.SetNoteLength(0, 0, 60, 6, 0));  // half note
    ASSERT_TRUE(song.SetNoteLength(0, 4, 62, 3, 0));  // quarter on beat 3
    ASSERT_TRUE(song.SetNoteLength(0, 0, 60, 3, 0));  // the half becomes a quarter
    EXPECT_EQ(Cells(song, 2), (std::array<int32_t, 3>{R, H, N}));
    EXPECT_EQ(song.Cell(4, 0), 62);
    // Six eighths from 0 cover eighths 0 to 5, which takes in the 62 at eighths 4 and 5
    // completely; the rest behind it at eighth 6 stays.
    ASSERT_TRUE(song.SetNoteLength(0, 0, 60, 8, 0));  // dotted half over the 62
    EXPECT_EQ(song.Cell(4, 0), H);
    EXPECT_EQ(song.Cell(6, 0), R);
}

TEST(SetNoteLengthTest, RefusalsAndTheEndOfTheRoom) {
    test::CRecordingReportSink reports;
    CSongData song = NewSong(4, 4);
    // The same length is refused from cell 1 and accepted from cell 0, so whether it is allowed
    // depends on where the note starts.
    EXPECT_FALSE(song.SetNoteLength(0, 0, 60, 7, 1));
    EXPECT_TRUE(reports.Has("SGDT", kSongLengthNotAllowedHere));
    EXPECT_TRUE(song.SetNoteLength(0, 0, 60, 7, 0));
    EXPECT_FALSE(song.SetNoteLength(0, 0, 60, -1, 0));
    EXPECT_FALSE(song.SetNoteLength(3, 7, 60, 3, 0));  // a quarter from the last eighth
    EXPECT_FALSE(song.SetNoteLength(4, 0, 60, 0, 0));  // beyond the song
    // A length that is not in the table gives 0, a valid index, so the result alone doesn't show a
    // miss.
    EXPECT_EQ(CSongData::DurationIndex(2.5), 0);

    // A dotted eighth at cell 1 of the song's last eighth is accepted: its tail lies
    // past the song. In a song that fills the room, nothing is written past it.
    CSongData full = NewSong(256, 4);
    // Measure 255's last eighth is number 255 * 8 + 7 = 2047, the last of the room; the dotted
    // note's other two cells would lie in eighth 2048.
    EXPECT_TRUE(full.SetNoteLength(255, 7, 67, 2, 1));
    EXPECT_EQ(Cells(full, 2047), (std::array<int32_t, 3>{H, 67, N}));
    EXPECT_TRUE(full.SetNoteLength(255, 7, 67, 0, 0));
    EXPECT_TRUE(full.SetNoteLength(255, 6, 67, 1, 1));
    EXPECT_TRUE(full.SetNoteLength(255, 6, 67, 2, 0));
}

TEST(SongDataTest, TripletCellsAndWhatSoundsBefore) {
    CSongData song = NewSong(2, 4);
    song.MutableEighth(2).cell = {60, 62, 64};  // a triplet on beat 2
    song.MutableEighth(3).cell = {H, H, N};
    double length = 0;
    EXPECT_EQ(song.ValueAndLength(0, 2, length, 0), 60);
    EXPECT_EQ(length, 0.5);  // cell 2 holds a note: the first triplet sixteenth stops
    // The search runs backwards from just before the given cell and passes over H and N: from
    // eighth 3, cell 1 it skips the hold in cell 0 and finds the triplet's last note, 64. With
    // true a rest is an answer too, and with nothing before the cell the result is -1.
    EXPECT_EQ(song.PreviousSounding(3, 1, false), 64);
    EXPECT_EQ(song.PreviousSounding(2, 1, false), 60);
    EXPECT_EQ(song.PreviousSounding(1, 0, true), R);
    EXPECT_EQ(song.PreviousSounding(0, 0, true), -1);
    // 64 / 12 gives octave 5 with remainder 4, the note mi.
    EXPECT_EQ(song.CellText(2, 2).value(), "ｵｸﾀｰﾌﾞ5 ﾐ");
}

TEST(SongDataTest, ClearMeasureStartsWhatWasTiedIntoTheNext) {
    CSongData song = NewSong(3, 4);
    ASSERT_TRUE(song.SetNoteLength(0, 6, 67, 4, 0));  // a dotted quarter tied over the bar line
    ASSERT_EQ(song.Cell(8, 0), H);
    // The note covers eighths 6, 7 and 8. Clearing measure 0 removes its start, so the hold at
    // eighth 8 has to become the pitch itself, or it would continue the new rest.
    song.ClearMeasure(0);
    EXPECT_EQ(song.Cell(0, 0), R);
    EXPECT_EQ(song.Cell(8, 0), 67);

    // A rest held over the bar line stays a rest.
    CSongData rests = NewSong(3, 4);
    // The earlier 60 is there as a trap: what reaches the bar line is the rest from eighth 4, so
    // eighth 8 must become R and not 60.
    rests.SetCell(0, 0, 60);
    rests.SetCell(4, 0, R);
    rests.SetCell(8, 0, H);
    rests.ClearMeasure(0);
    EXPECT_EQ(rests.Cell(8, 0), R);

    // Clearing the last measure leaves the room beyond alone.
    CSongData last = NewSong(2, 4);
    last.SetCell(16, 0, H);
    last.ClearMeasure(1);
    EXPECT_EQ(last.Cell(16, 0), H);
}

// Four 4/4 measures; a dotted quarter G (67) starts on measure 0's seventh eighth and is
// held over the bar line into measure 1; measure 2 starts with E (64).
CSongData TiedSong() {
    CSongData song = NewSong(4, 4);
    EXPECT_TRUE(song.SetNoteLength(0, 6, 67, 4, 0));
    song.SetCell(16, 0, 64);
    return song;
}

TEST(SongDataTest, MeasureOperationsKeepTheHeldPitchAndNeverStartOnAContinuation) {
    struct Case {
        const char* name;
        std::function<Status(CSongData&)> edit;
        std::vector<int32_t> firstCells;  // the first cell of each measure afterwards
    };
    // Before each edit the first cells are R, H, 64, R. Where the H no longer follows its own note
    // it becomes 67. In the copy to the front only the copy changes, since the original still
    // follows measure 0. Move targets count positions before the move, so 4 is the end, and moving
    // 2 to 3 before 1 gives the order 0, 2, 3, 1.
    const std::vector<Case> cases = {
        {"insert between the note and its continuation", [](CSongData& s) { return s.InsertMeasures(1, 1); },
         {R, R, 67, 64, R}},
        {"copy the continued measure to the front", [](CSongData& s) { return s.CopyMeasures(1, 1, 0); },
         {67, R, H, 64, R}},
        {"move the continued measure to the front", [](CSongData& s) { return s.MoveMeasures(1, 1, 0); },
         {67, R, 64, R}},
        {"move the note's measure to the end", [](CSongData& s) { return s.MoveMeasures(0, 0, 4); },
         {67, 64, R, R}},
        {"delete the note's measure", [](CSongData& s) { return s.DeleteMeasures(0, 0); }, {67, 64, R}},
        {"move a block past the continuation", [](CSongData& s) { return s.MoveMeasures(2, 3, 1); },
         {R, 64, R, 67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSongData song = TiedSong();
        ASSERT_TRUE(c.edit(song));
        std::vector<int32_t> firstCells;
        for (int m = 0; m < song.measureCount(); ++m) firstCells.push_back(song.Cell(m * 8, 0));
        EXPECT_EQ(firstCells, c.firstCells);
    }
}

TEST(SongDataTest, MoveKeepsTheLengthOfAFullSong) {
    CSongData song = NumberedSong(256, 4);
    // The song has no spare measure, so a move can't rely on inserting a copy first and deleting
    // the original later. Measures 0 and 1 end up at 254 and 255.
    ASSERT_TRUE(song.MoveMeasures(0, 1, 256));
    EXPECT_EQ(song.measureCount(), 256);
    const std::vector<int> marks = MeasureMarks(song);
    EXPECT_EQ(marks.front(), 2);
    EXPECT_EQ(marks[254], 0);
    EXPECT_EQ(marks[255], 1);
    EXPECT_EQ(song.Chord(255 * 4).name, "m1");
    EXPECT_FALSE(song.MoveMeasures(0, 2, 1));  // into itself
}

TEST(SongDataTest, NormalizeMergesRestsButKeepsOnePerMeasure) {
    CSongData song = NewSong(2, 4);
    // The rest that starts in cell 1 of eighth 0 absorbs the rests after it: they turn into H, and
    // the triplet of rests becomes a plain eighth with N in its third cell. Merging stops at the
    // bar line, so each measure that is silent there keeps a rest of its own.
    song.MutableEighth(0).cell = {60, R, N};
    song.MutableEighth(1).cell = {R, R, R};
    song.MutableEighth(2).cell = {R, H, H};
    song.Normalize();
    EXPECT_EQ(Cells(song, 0), (std::array<int32_t, 3>{60, R, N}));
    EXPECT_EQ(Cells(song, 1), (std::array<int32_t, 3>{H, H, N}));
    EXPECT_EQ(Cells(song, 2), (std::array<int32_t, 3>{H, H, N}));
    EXPECT_EQ(song.Cell(8, 0), R);  // the next measure's rest stays
}

TEST(SongDataTest, AbsorbShortRestsHoldsTheNoteThroughAOneCellGap) {
    CSongData song = NewSong(1, 4);
    // The rest after 60 lasts one cell before 62 starts, so 60 is held through it. The rest after
    // 62 runs on into eighth 2, which makes it longer than one cell, and it stays.
    song.MutableEighth(0).cell = {60, R, N};
    song.MutableEighth(1).cell = {62, R, N};
    song.MutableEighth(2).cell = {R, H, N};
    song.AbsorbShortRests();
    EXPECT_EQ(Cells(song, 0), (std::array<int32_t, 3>{60, H, N}));
    EXPECT_EQ(Cells(song, 1), (std::array<int32_t, 3>{62, R, N}));
}

TEST(SongDataTest, TransposeFoldsIntoRangeAndPitchRange) {
    CSongData song = NewSong(1, 4);
    song.SetCell(0, 0, 120);
    song.SetCell(1, 0, 0);
    // 120 + 12 = 132 is above 127 and is folded down an octave, back to 120, while 0 moves to 12
    // as asked.
    song.TransposeAll(12, false);
    EXPECT_EQ(song.Cell(0, 0), 120);
    EXPECT_EQ(song.Cell(1, 0), 12);
    song.TransposeAll(-1000, false);
    EXPECT_GE(song.Cell(0, 0), 0);
    int low = 0;
    int high = 0;
    song.PitchRange(low, high, -1, -1);
    EXPECT_EQ(low, std::min(song.Cell(0, 0), song.Cell(1, 0)));
    CSongData empty = NewSong(1, 4);
    // Without any notes the results are 128 and -1, just outside the pitches 0 to 127 on either
    // side, so low above high means that nothing was found.
    empty.PitchRange(low, high, 0, 1);
    EXPECT_EQ(low, 128);
    EXPECT_EQ(high, -1);
}

TEST(SongDataTest, KeysChordsAndLyrics) {
    EXPECT_EQ(CSongData::KeyIndexByName("Gb"), 13);
    // An unknown name gives 0, the same index that NewSong uses for its "C " songs.
    EXPECT_EQ(CSongData::KeyIndexByName("H"), 0);
    CSongData song;
    ASSERT_TRUE(song.Reset(2, 4, 9, 1));
    EXPECT_EQ(song.keyChordName(), "Bb ");
    EXPECT_EQ(song.Chord(0).name, "Bb ");

    song.MutableChord(1).secondName = "G7";
    song.SetBass(1, 0, 4);
    // The chord is written on beats 0 and 1 and replaces their names, but the second chord set on
    // beat 1 above survives.
    ASSERT_TRUE(song.SetChord(0, 0, 2, 4, 2, 0));  // Dm7 on two beats
    EXPECT_EQ(song.Chord(0).name, "Dm7");
    EXPECT_EQ(song.Chord(1).name, "Dm7");
    EXPECT_EQ(song.Chord(1).secondName, "G7");  // the last beat keeps its second chord
    // A root and type of -1 are accepted and store the name "Skip"; a root of -2 or a type of 21
    // is refused below.
    ASSERT_TRUE(song.SetChord(0, 2, -1, -1, 1, 0));
    EXPECT_EQ(song.Chord(2).name, "Skip");

    test::CRecordingReportSink reports;
    EXPECT_FALSE(song.SetChord(0, 0, -2, 0, 1, 0));
    EXPECT_FALSE(song.SetChord(0, 0, 0, 21, 1, 0));
    // A full-width kana counts as two bytes and a lyric holds seven, so three fit. The call
    // returns false yet stores the shortened text. Half-width kana count one byte each, so the
    // seven below just fit.
    EXPECT_FALSE(song.SetLyric(0, 0, "あいうえ", 0));  // 8 bytes: cut to three kana
    EXPECT_TRUE(reports.Has("SGDT", kSongLyricTooLong));
    EXPECT_EQ(song.LyricText(0, 0), "あいう");
    EXPECT_TRUE(song.SetLyric(0, 1, "ﾗﾗﾗﾗﾗﾗﾗ", 1));
}

TEST(CellTextTest, Texts) {
    CSongData song = NewSong(1, 4);
    struct Case {
        int32_t value;
        int cell;
        const char* longText;
        const char* shortText;
    };
    // The octave is the pitch divided by 12 and the remainder picks the note: 127 is octave 10,
    // remainder 7. The black keys here are named as flats of the note above, so 61 is a flat re
    // and 66 a flat so.
    const Case cases[] = {
        {R, 0, "休符", "休符"},
        {H, 1, "音か休符を伸ばす", "～"},
        {N, 2, "3連音符を使用しない", " "},
        {60, 0, "ｵｸﾀｰﾌﾞ5 ﾄﾞ", "ｵｸﾀｰﾌﾞ5 <ﾄﾞ>"},
        {61, 0, "ｵｸﾀｰﾌﾞ5 ﾚ フラット", "ｵｸﾀｰﾌﾞ5 <ﾚb>"},
        {66, 0, "ｵｸﾀｰﾌﾞ5 ｿ フラット", "ｵｸﾀｰﾌﾞ5 <ｿb>"},
        {0, 0, "ｵｸﾀｰﾌﾞ0 ﾄﾞ", "ｵｸﾀｰﾌﾞ0 <ﾄﾞ>"},
        {127, 0, "ｵｸﾀｰﾌﾞ10 ｿ", "ｵｸﾀｰﾌﾞ10 <ｿ>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        song.SetCell(0, c.cell, c.value);
        EXPECT_EQ(song.CellText(0, c.cell, true).value(), c.longText);
        EXPECT_EQ(song.CellText(0, c.cell, false).value(), c.shortText);
    }
    // A negative value that is none of the marks has no text at all, so callers have to check the
    // result before using it.
    song.SetCell(0, 0, -7);
    EXPECT_FALSE(song.CellText(0, 0).has_value());
    // A damaged value reads as a hold in cell 1 and as no triplet in cell 2, the marks a plain
    // eighth has in those places.
    song.SetCell(0, 1, kDamagedCellValue);
    song.SetCell(0, 2, kDamagedCellValue);
    EXPECT_EQ(song.CellText(0, 1).value(), "～");
    EXPECT_EQ(song.CellText(0, 2).value(), " ");
    EXPECT_EQ(song.Cell(0, 1), kDamagedCellValue);  // reading a text never changes the song
    EXPECT_EQ(song.Cell(0, 2), kDamagedCellValue);
}

TEST(SongDataTest, CopyRangeTurnsATieIntoARest) {
    CSongData song = NewSong(3, 4);
    ASSERT_TRUE(song.SetNoteLength(0, 6, 67, 4, 0));
    // The end is not included, so 1 to 2 takes measure 1 alone. Its first cell continued the 67
    // from measure 0, which is not copied, and here it becomes a rest instead of the pitch that
    // the measure operations would put there.
    const CSongData measure(song, 1, 2);
    EXPECT_EQ(measure.measureCount(), 1);
    EXPECT_EQ(measure.Cell(0, 0), R);
    EXPECT_EQ(measure.Chord(4).name, "----");
    // An end past the song is cut back to its three measures, which leaves only measure 2.
    const CSongData clamped(song, 2, 99);
    EXPECT_EQ(clamped.measureCount(), 1);
}

}  // namespace
}  // namespace tonkura
