/*
 * Checks one track at a time: the change between whole notes and on/off pairs, rescaling,
 * inserting, reordering within a tick, and the track's limits and queries. Most tests build a
 * track with the builders, run one operation and compare the Timeline, so an event that moves in
 * time is noticed even if its delta looks right. The form set at the start matters, because
 * Rescale and the conversions work from one form and refuse the other.
 */
#include <gtest/gtest.h>

#include "TrackBuilders.h"
#include "midi/CMidiTrack.h"
#include "midi/MidiErrors.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using test::End;
using test::Note;
using test::Off;
using test::On;
using test::Timed;
using test::Timeline;
constexpr EventKind kNote = EventKind::Note;
constexpr EventKind kOn = EventKind::NoteOn;
constexpr EventKind kOff = EventKind::NoteOff;
constexpr EventKind kMeta = EventKind::Meta;

TEST(TrackTest, ToNotesPairsEachNoteOnWithTheFirstFreeNoteOff) {
    // Two NoteOffs for one NoteOn: the first ends it, the second goes. A NoteOn with
    // velocity 0 ends the previous note of that pitch. Overlapping notes of one pitch pair
    // first-in first-out. A NoteOn never ended disappears.
    CMidiTrack track = test::MakeTrack(TrackForm::Events, {
                                                              On(0, 60), Off(10, 60), Off(10, 60),  //
                                                              On(0, 62), On(10, 62, 0),             //
                                                              On(0, 64), On(5, 64), Off(5, 64), Off(5, 64),
                                                              On(0, 65, 100, 1),  //
                                                              End(10),
                                                          });
    // Added up, the starts lie at 0, 20, 30, 35 and 45. The two notes of pitch 64 end at 40 and
    // 45, 10 ticks each, and the unended 65 at tick 45 is dropped without moving the end from 55.
    track.ToNotes();
    ASSERT_EQ(track.form(), TrackForm::Notes);
    const std::vector<Timed> expected = {
        {0, kNote, 60, 10}, {20, kNote, 62, 10}, {30, kNote, 64, 10}, {35, kNote, 64, 10}, {55, kMeta, -1, 0},
    };
    EXPECT_EQ(Timeline(track), expected);
}

TEST(TrackTest, ToEventsPlacesNoteOffsBeforeOtherEventsOfTheirTick) {
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {
                                                             Note(0, 60, 48), Note(48, 60, 48),  // touching, same pitch
                                                             Note(0, 67, 200),                   // outlasts the end
                                                             End(10),
                                                         });
    // The first note's end and two new starts meet at tick 48. The NoteOff has to come first, or
    // it would end the note of the same pitch that begins there. The long note sounds until 48 +
    // 200 = 248, so the track end moves there from 58.
    track.ToEvents();
    ASSERT_EQ(track.form(), TrackForm::Events);
    const std::vector<Timed> expected = {
        {0, kOn, 60, 0},  {48, kOff, 60, 0}, {48, kOn, 60, 0},  {48, kOn, 67, 0},
        {96, kOff, 60, 0}, {248, kOff, 67, 0}, {248, kMeta, -1, 0},
    };
    EXPECT_EQ(Timeline(track), expected);
}

TEST(TrackTest, ToEventsKeepsATrailingRest) {
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 96), End(384)});
    track.ToEvents();
    // The end stays at 384, 288 ticks after the last NoteOff, and is not pulled back to 96.
    const std::vector<Timed> expected = {{0, kOn, 60, 0}, {96, kOff, 60, 0}, {384, kMeta, -1, 0}};
    EXPECT_EQ(Timeline(track), expected);
    track.ToNotes();
    EXPECT_EQ(track.EndTime(), 384);
}

TEST(TrackTest, NotesRoundTripThroughEvents) {
    // The two notes of pitch 60 overlap, from 0 to 30 and from 10 to 50. First-in first-out
    // pairing restores them because they end in the order in which they began.
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 30), Note(0, 64, 20), Note(10, 60, 40),
                                                          test::Control(5, 7, 100), Note(0, 67, 1), End(100)});
    const std::vector<Timed> before = Timeline(track);
    track.ToEvents();
    track.ToNotes();
    EXPECT_EQ(Timeline(track), before);
}

TEST(TrackTest, RescaleComputesEveryTimeFromTheStart) {
    struct Case {
        int32_t from;
        int32_t to;
        std::vector<int32_t> deltas;
        std::vector<int32_t> expected;
    };
    // Each absolute time is scaled and rounded down, and the new deltas are the differences. For
    // 480 to 96, the times 7, 14, 21 become 1, 2, 4, hence 1, 1, 2; scaling each delta alone would
    // give 1, 1, 1 and lose a tick.
    const Case cases[] = {
        {480, 96, {100, 100, 100}, {20, 20, 20}},
        {480, 96, {7, 7, 7}, {1, 1, 2}},
        {96, 480, {1, 2, 3}, {5, 10, 15}},
        // 100 is not a multiple of 96: times 1000 * k map to floor(960 * k) exactly.
        {100, 96, {1000, 1000, 1000, 1000}, {960, 960, 960, 960}},
        {120, 96, {1, 1, 1, 1, 1}, {0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        CMidiTrack track;
        for (int32_t delta : c.deltas) track.Append(test::Control(delta, 7, 1));
        // Rescale refuses a track in Events form, as WrongFormIsReportedAndChangesNothing shows.
        track.SetForm(TrackForm::Notes);
        EXPECT_FALSE(track.Rescale(c.from, c.to, false));
        std::vector<int32_t> deltas;
        for (const CMidiEvent& event : track.Events()) deltas.push_back(event.delta);
        EXPECT_EQ(deltas, c.expected);
    }
    // Many small steps do not drift: 10,000 deltas of 7 at 100 end where 70,000 at 100 does.
    CMidiTrack track;
    for (int i = 0; i < 10000; ++i) track.Append(test::Control(7, 7, 1));
    track.SetForm(TrackForm::Notes);
    track.Rescale(100, 96, false);
    // 70,000 * 96 / 100 is 67,200. Rounding each delta of 7 down to 6 would end at 60,000.
    EXPECT_EQ(track.TotalTicks(), 67200);
}

TEST(TrackTest, RescaleOfAShortNote) {
    for (const bool dropZero : {false, true}) {
        SCOPED_TRACE(dropZero);
        CMidiTrack track = test::MakeTrack(TrackForm::Notes, {Note(0, 60, 2), End(960)});
        // Two ticks at 960 are 0.2 at 96 and round down to 0. The result is true in both modes:
        // the flag decides whether the note is removed or kept with one tick.
        EXPECT_TRUE(track.Rescale(960, 96, dropZero));
        ASSERT_EQ(track.count(), dropZero ? 1 : 2);
        if (!dropZero) {
            EXPECT_EQ(track[0].duration, 1);
        }
        // The end keeps its place at 960 / 10 whether or not the note before it was removed.
        EXPECT_EQ(track.Last().delta, 96);
    }
}

TEST(TrackTest, InsertAtTime) {
    // At tick 0 with mode After: behind every event already at tick 0.
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {test::Control(0, 7, 1), test::Control(0, 10, 1),
                                                          Note(0, 60, 10), End(96)});
    track.InsertAtTime(0, test::Control(0, 11, 1), InsertMode::After);
    ASSERT_EQ(track.count(), 5);
    // Index 3 is behind the two controls and the note, which share tick 0. The end keeps its delta
    // of 96 because the new event takes no time.
    EXPECT_EQ(track[3].subKind, 11u);
    EXPECT_TRUE(track[4].IsEndOfTrack());
    EXPECT_EQ(track[4].delta, 96);

    // Between events, before the end, past the end.
    track.InsertAtTime(50, test::Control(0, 1, 2), InsertMode::Before);
    // A time of -1 stands for the end of the track: the event goes to tick 96, just before the end
    // event.
    track.InsertAtTime(-1, test::Control(0, 1, 3), InsertMode::Before);
    // Past the end, the end event moves along to 200 so that it stays last.
    track.InsertAtTime(200, test::Control(0, 1, 4), InsertMode::Before);
    std::vector<int64_t> times = track.AbsoluteTimes();
    EXPECT_EQ(times, (std::vector<int64_t>{0, 0, 0, 0, 50, 96, 200, 200}));
    EXPECT_TRUE(track.Last().IsEndOfTrack());
}

TEST(TrackTest, SwapEventsTradesTimes) {
    CMidiTrack track = test::MakeTrack(TrackForm::Events, {On(5, 60), Off(10, 60), End(0)});
    // The events change places, but each position keeps its delta. The NoteOff now comes at 5 and
    // the NoteOn at 15, and the total length is unchanged.
    track.SwapEvents(0, 1);
    EXPECT_EQ(track[0].kind, kOff);
    EXPECT_EQ(track[0].delta, 5);
    EXPECT_EQ(track[1].delta, 10);
}

TEST(TrackTest, OrderingPassesWorkWithinTicks) {
    CMidiTrack track = test::MakeTrack(TrackForm::Events, {On(0, 60), Off(0, 62), test::Control(0, 7, 100), End(10)});
    track.ControlsFirst();
    EXPECT_EQ(track[0].kind, EventKind::ControlChange);
    // Runs after ControlsFirst and must not undo it: the NoteOff passes the NoteOn but stays
    // behind the control.
    track.NoteOffsFirst();
    const std::vector<Timed> expected = {
        {0, EventKind::ControlChange, -1, 0}, {0, kOff, 62, 0}, {0, kOn, 60, 0}, {10, kMeta, -1, 0}};
    EXPECT_EQ(Timeline(track), expected);

    // GroupFirst keeps the order of what it passes over.
    CMidiTrack grouped = test::MakeTrack(TrackForm::Notes, {Note(4, 1, 1), Note(0, 2, 1), test::Control(0, 7, 1),
                                                            Note(0, 3, 1), test::Control(0, 8, 1), End(0)});
    grouped.GroupFirst(EventKind::ControlChange, -1);
    EXPECT_EQ(grouped[0].subKind, 7u);
    // The delta of 4 belongs to the tick, so it passes to whichever event now comes first. The
    // note that had it drops to 0; otherwise the whole group would move by 4.
    EXPECT_EQ(grouped[0].delta, 4);
    EXPECT_EQ(grouped[1].subKind, 8u);
    EXPECT_EQ(grouped[2].data1, 1);
    EXPECT_EQ(grouped[3].data1, 2);
    EXPECT_EQ(grouped[4].data1, 3);
    EXPECT_EQ(grouped[2].delta, 0);
}

TEST(TrackTest, FullTableRefusesMore) {
    test::CRecordingReportSink sink;
    CMidiTrack track;
    for (int32_t i = 0; i < kMaxTrackEvents; ++i) track.Append(test::Control(1, 7, 1));
    // Filling the table to the last place is not an error; the next Append is the first to be
    // refused.
    EXPECT_TRUE(sink.Reports().empty());
    // A refused Append returns the table size, which is one past the last valid index.
    EXPECT_EQ(track.Append(test::Control(1, 7, 1)), kMaxTrackEvents);
    EXPECT_EQ(track.count(), 131072);
    EXPECT_TRUE(sink.Has("MDTK", kMdtkTooMuchData));
}

TEST(TrackTest, WrongFormIsReportedAndChangesNothing) {
    test::CRecordingReportSink sink;
    CMidiTrack track = test::MakeTrack(TrackForm::Events, {On(0, 60), Off(10, 60), End(0)});
    track.ToEvents();
    EXPECT_EQ(track.form(), TrackForm::Events);
    EXPECT_FALSE(track.Rescale(96, 48, false));
    // Would be 5 if the refused rescale from 96 to 48 had touched the events.
    EXPECT_EQ(track[1].delta, 10);
    EXPECT_TRUE(sink.Has("MDTK", kMdtkInternal));
}

TEST(TrackTest, Queries) {
    CMidiTrack track = test::MakeTrack(TrackForm::Notes, {test::Meta(0, kMetaTrackName), Note(10, 60, 100, 3),
                                                          Note(20, 62, 10, 3), End(5)});
    CMidiEvent program(0);
    program.kind = EventKind::ProgramChange;
    program.channel = 3;
    program.value = 33;
    // Goes in front of the track name, so the first note is at index 2 from here on.
    track.InsertAt(0, program, InsertMode::Before);
    EXPECT_EQ(track.FirstChannel(), 3);
    EXPECT_EQ(track.ProgramOf(3), 33);
    EXPECT_TRUE(track.HasVoiceAbove15(3));
    EXPECT_EQ(track.ProgramOf(4), -1);
    EXPECT_EQ(track.FirstNoteIndex(), 2);
    EXPECT_EQ(track.TicksToNextNote(2), 20);
    // The end event stands at 10 + 20 + 5 = 35, but the first note sounds from 10 to 110. Both
    // queries count the sounding note.
    EXPECT_EQ(track.EndTime(), 110);
    EXPECT_EQ(track.TotalTicks(), 110);
    EXPECT_FALSE(track.FindTimeSignature());

    track[2].data1 = 130;
    // True means that something was corrected: 130 is brought down to 127. The second call finds
    // nothing left to change and returns false.
    EXPECT_TRUE(track.CheckNotes());
    EXPECT_EQ(track[2].data1, 127);
    EXPECT_FALSE(track.CheckNotes());
}

}  // namespace
}  // namespace tonkura
