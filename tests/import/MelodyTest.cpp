// The melody list and its placement on the song's cells.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "import/ImportErrors.h"
#include "import/MelodyPlacement.h"
#include "midi/TrackEdits.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

// Follows a melody through its two import steps: MelodyNoteList turns a track into items of length
// and pitch, with pitch 0 for silence, and PlaceMelody lays such items end to end on the cells of
// a song. The placement tests write their items by hand, so they do not depend on the first step.
// Items count 96 ticks to a quarter, whatever the track's own division. An eighth is thus 48
// ticks, a sixteenth 24 and a triplet cell 16.
struct TimedNote {
    int64_t tick;
    int note;
    int duration;
};
CMidiTrack TrackOf(std::initializer_list<TimedNote> notes, int64_t end) {
    CMidiTrack track;
    int64_t previous = 0;
    for (const TimedNote& n : notes) {
        // Ticks become distances from the note before, so the notes must be given in rising order.
        AppendNote(track, 0, static_cast<int32_t>(n.tick - previous), n.note, 100, n.duration);
        previous = n.tick;
    }
    AppendMeta(track, static_cast<int32_t>(end - previous), kMetaEndOfTrack, {});
    track.SetForm(TrackForm::Notes);
    return track;
}

using Items = std::vector<MelodyItem>;

TEST(MelodyNoteList, CutsLongNotesAndMarksSilences) {
    struct Case {
        const char* name;
        CMidiTrack track;
        Items items;
    };
    // A pitch sounds for at most a whole note, 384 ticks; the rest of its length turns into
    // silence, itself cut at 384. So 500 becomes 384 + 116, and 800 becomes 384 + 384 + 32. The
    // lengths add up to the track's length, silence before the first note and after the last
    // included.
    const Case cases[] = {
        {"note of 500 ticks", TrackOf({{0, 60, 500}}, 500), {{384, 60}, {116, 0}}},
        {"note of 800 ticks", TrackOf({{0, 60, 800}}, 800), {{384, 60}, {384, 0}, {32, 0}}},
        {"gap between notes", TrackOf({{0, 60, 96}, {192, 62, 96}}, 288), {{96, 60}, {96, 0}, {96, 62}}},
        {"leading and trailing silence", TrackOf({{48, 64, 48}}, 200), {{48, 0}, {48, 64}, {104, 0}}},
        {"notes together: the last counts", TrackOf({{0, 60, 96}, {0, 67, 96}}, 96), {{96, 67}}},
        {"legato notes", TrackOf({{0, 60, 48}, {48, 62, 48}}, 96), {{48, 60}, {48, 62}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CRecordingReportSink reports;
        EXPECT_EQ(MelodyNoteList(c.track, 96, reports), c.items);
        EXPECT_TRUE(reports.Reports().empty());
    }
}

TEST(MelodyNoteList, ScalesToNinetySixAndStopsAtTheRoom) {
    test::CRecordingReportSink reports;
    // At 480 ticks to a quarter, each note of 480 becomes 96.
    EXPECT_EQ(MelodyNoteList(TrackOf({{0, 60, 480}, {480, 62, 480}}, 960), 480, reports), (Items{{96, 60}, {96, 62}}));
    // After the first item 96 of 150 ticks are used, so the second is still taken, and whole; at
    // 192 the room is full and the third is left out.
    const Items cut = MelodyNoteList(TrackOf({{0, 60, 96}, {96, 62, 96}, {192, 64, 96}}, 288), 96, reports, 150);
    EXPECT_EQ(cut, (Items{{96, 60}, {96, 62}}));
}

TEST(MelodyNoteList, ReportsNotesBelowTwelveAndBuildsTheListAnyway) {
    test::CRecordingReportSink reports;
    EXPECT_EQ(MelodyNoteList(TrackOf({{0, 5, 96}}, 96), 96, reports), (Items{{96, 5}}));
    EXPECT_TRUE(reports.Has("ZMQC", kMelodyBadOctave));
}

// The parameter is the number of beats in a measure, so bar lines fall every 96 times that many
// ticks.
class PlaceMelodyTest : public ::testing::TestWithParam<int> {
protected:
    CSongData Song(int measures) {
        CSongData song;
        EXPECT_TRUE(song.Reset(measures, GetParam(), 0, 1));
        return song;
    }
    using Cells = std::array<int32_t, 3>;
    static Cells CellsOf(const CSongData& song, int eighth) { return song.Eighth(eighth).cell; }
};

TEST_P(PlaceMelodyTest, StraightSixteenthsAndTripletsShareAnEighth) {
    CSongData song = Song(1);
    // The items fill two eighths exactly: 24 + 24 and 16 + 16 + 16.
    ASSERT_TRUE(PlaceMelody({{24, 60}, {24, 62}, {16, 64}, {16, 65}, {16, 67}}, song));
    EXPECT_EQ(CellsOf(song, 0), (Cells{60, 62, CELL_HOLD}));
    EXPECT_EQ(CellsOf(song, 1), (Cells{64, 65, 67}));
}

TEST_P(PlaceMelodyTest, SoundsGoOnOverBarLines) {
    const int beats = GetParam();
    CSongData song = Song(3);
    // A whole note from the measure's second half runs into the next measure.
    const int32_t start = 48 * beats;
    ASSERT_TRUE(PlaceMelody({{start, 0}, {384, 60}, {96, 62}}, song));
    EXPECT_EQ(CellsOf(song, beats), (Cells{60, CELL_HOLD, CELL_NOT_TRIPLET}));
    EXPECT_EQ(CellsOf(song, 2 * beats)[0], CELL_HOLD);
    // In 3/4 a whole note can cross two bar lines.
    if (beats == 3) {
        CSongData twice = Song(3);
        // The note runs from 240 to 624, eighths 5 to 12, over the bar lines at 288 and 576. The
        // next note must land on eighth 13.
        ASSERT_TRUE(PlaceMelody({{240, 0}, {384, 60}, {48, 62}}, twice));
        EXPECT_EQ(CellsOf(twice, 5)[0], 60);
        EXPECT_EQ(CellsOf(twice, 6)[0], CELL_HOLD);
        EXPECT_EQ(CellsOf(twice, 12)[0], CELL_HOLD);
        EXPECT_EQ(CellsOf(twice, 13)[0], 62);
    }
    // A note ending on a bar line leaves the next measure alone.
    CSongData exact = Song(2);
    ASSERT_TRUE(PlaceMelody({{96 * beats, 60}}, exact));
    EXPECT_EQ(CellsOf(exact, 2 * beats)[0], CELL_REST);
}

TEST_P(PlaceMelodyTest, FirstNoteWithinTheOpeningSixteenthStartsTheSong) {
    CSongData afterSilence = Song(1);
    // The note starts at tick 16, inside the first 24, with nothing but silence before it, so it
    // is pulled to the start and the eighth is not written as a triplet.
    ASSERT_TRUE(PlaceMelody({{16, 0}, {80, 60}}, afterSilence));
    EXPECT_EQ(CellsOf(afterSilence, 0), (Cells{60, CELL_HOLD, CELL_NOT_TRIPLET}));
    // After a note the second triplet cell is kept as such.
    CSongData afterNote = Song(1);
    ASSERT_TRUE(PlaceMelody({{16, 59}, {80, 60}}, afterNote));
    EXPECT_EQ(CellsOf(afterNote, 0), (Cells{59, 60, CELL_HOLD}));
}

TEST_P(PlaceMelodyTest, StopsAtTheSongsEnd) {
    CSongData song = Song(1);
    const int eighths = song.EighthCount();
    // The first item fills the one measure, so the second finds no place. The call fails, but what
    // was placed before stays in the song.
    EXPECT_FALSE(PlaceMelody({{96 * GetParam(), 60}, {96, 62}}, song));
    EXPECT_EQ(CellsOf(song, 0)[0], 60);
    // Nothing was written past the song.
    EXPECT_EQ(CellsOf(song, eighths)[0], CELL_REST);
}

// Runs every PlaceMelodyTest in 4/4 and in 3/4. The suffixes, 4beats and 3beats, must be unique
// and made of letters, digits or underscores for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(Beats, PlaceMelodyTest, ::testing::Values(4, 3),
                         [](const ::testing::TestParamInfo<int>& param) { return std::to_string(param.param) + "beats"; });

}  // namespace
}  // namespace tonkura
