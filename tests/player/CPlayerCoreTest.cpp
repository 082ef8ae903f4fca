/*
 * Drives CPlayerCore without a thread or a real clock: the tests pass every moment in and read the
 * planned times from a log. A song is built, given to Start, and then stepped from one deadline to
 * the next with NextDue and Advance until none is left. Most checks compare the distance between
 * notes, which depends on tempo and ticks alone. The log is shared by all playbacks of a test, so
 * loops over cases clear it before each start.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "player/CPlayerCore.h"
#include "support/RecordingMidiOut.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using namespace std::chrono_literals;

const PlayTime kStart = PlayTime(100s);

// A song at 96 ticks per quarter: the tempo, then notes of 60 + i at the given ticks, each
// ending 12 ticks later.
PlaySong Notes(uint32_t microsecondsPerQuarter, std::initializer_list<uint32_t> ticks) {
    // Events keep the order of the ticks given and are not sorted, so a list that goes backwards
    // makes a damaged song.
    PlaySong song;
    song.division = 96;
    song.AddTempo(0, microsecondsPerQuarter);
    uint8_t note = 60;
    for (uint32_t tick : ticks) {
        song.AddShort(tick, 0x90, note, 100);
        song.AddShort(tick + 12, 0x80, note, 0);
        ++note;
    }
    return song;
}

// Runs the core on a fake clock that jumps to each deadline; checks that nothing goes out
// before its time on the way.
class CPlayerCoreTest : public ::testing::Test {
protected:
    CPlayerCoreTest() : out_(std::make_unique<test::CRecordingMidiOut>(log_)), core_(out_, Record()) {}

    PlayEventCallback Record() {
        return [this](size_t, uint32_t position, const PlayEvent* event) {
            // The event can be null, so it is tested before use.
            if (event != nullptr && event->IsNoteOn()) positions_.push_back(position);
        };
    }

    void RunToEnd() {
        for (auto due = core_.NextDue(); due; due = core_.Advance(*due)) {
            const size_t before = log_->Messages().size();
            // One nanosecond early, Advance must send nothing and name the same deadline again.
            // The loop's own Advance then sends what is due and gives the next one, or none at the
            // end.
            EXPECT_EQ(core_.Advance(*due - 1ns), due);
            EXPECT_EQ(log_->Messages().size(), before) << "sent before its time";
        }
    }

    std::vector<PlayTime> NoteOnTimes() const {
        std::vector<PlayTime> times;
        for (const auto& message : log_->Messages()) {
            // A 0x9n message with velocity 0 ends a note in MIDI, so it is not counted as a start.
            // The size check keeps system exclusive messages out.
            if (message.bytes.size() == 3 && (message.bytes[0] & 0xF0) == 0x90 && message.bytes[2] > 0) {
                times.push_back(message.when);
            }
        }
        return times;
    }

    // Members are built in this order, and each needs the one before: out_ writes to log_, core_
    // plays to out_.
    std::shared_ptr<test::CMidiLog> log_ = std::make_shared<test::CMidiLog>();
    CMidiOut out_;
    CPlayerCore core_;
    std::vector<uint32_t> positions_;
};

TEST_F(CPlayerCoreTest, EveryNoteIsSentAtTheTimeOfItsTick) {
    struct Case {
        const char* name;
        uint32_t tempo;
        // The length of 24 ticks, a quarter of the tempo value. For 666667 us that is 166666.75
        // us, which only nanoseconds can hold exactly.
        std::chrono::nanoseconds sixteenth;
    };
    const Case cases[] = {
        {"120 beats per minute", 500000, 125ms},
        {"90 beats per minute, not truncated to whole ms", 666667, 166666750ns},
        {"a tempo meta of 600,000 us is 100 beats per minute", 600000, 150ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        // The last note lies 64 quarters after the first, far enough for a rounding error in each
        // step to add up and show.
        const PlaySong song = Notes(c.tempo, {0, 24, 48, 72, 96 * 64});
        core_.Start(song, 0, kStart);
        RunToEnd();
        const auto times = NoteOnTimes();
        ASSERT_EQ(times.size(), 5u);
        for (size_t i = 1; i < 4; ++i) EXPECT_EQ(times[i] - times[i - 1], c.sixteenth);
        // No drift: 64 quarter notes later is exactly 4 x 64 sixteenths later.
        EXPECT_EQ(times[4] - times[0], c.sixteenth * 4 * 64);
    }
}

TEST_F(CPlayerCoreTest, TheFirstNoteSoundsOneTimerPeriodAfterTheStart) {
    // Skipped measures are counted in the positions; the rest before the first note is not
    // waited for.
    const PlaySong song = Notes(500000, {200, 224});
    // The first note is at tick 200, over a second into the song at this tempo, yet it sounds
    // after 5 ms. The 768 only shifts the reported positions, to 968 and 992.
    core_.Start(song, 768, kStart);
    EXPECT_EQ(core_.Period(), 5ms);
    RunToEnd();
    const auto times = NoteOnTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], kStart + 5ms);
    EXPECT_EQ(times[1], kStart + 5ms + 125ms);
    EXPECT_EQ(positions_, (std::vector<uint32_t>{768 + 200, 768 + 224}));
}

TEST_F(CPlayerCoreTest, TempoChangesCountFromTheirOwnTick) {
    PlaySong song = Notes(500000, {0, 96, 192});
    song.AddTempo(96, 1000000);
    // AddTempo put the change at the end of the list. A stable sort brings it to tick 96 but keeps
    // it behind the note already there, so the new tempo shows first in the gap between the second
    // and third notes.
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const PlayEvent& a, const PlayEvent& b) { return a.tick < b.tick; });
    core_.Start(song, 0, kStart);
    RunToEnd();
    const auto times = NoteOnTimes();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[1] - times[0], 500ms);
    EXPECT_EQ(times[2] - times[1], 1s);
}

TEST_F(CPlayerCoreTest, NotesBeforeTheFirstTempoPlayAtOneHundredTwentyBeatsAMinute) {
    PlaySong song;
    song.division = 96;
    for (uint32_t tick : {0u, 96u, 192u}) {
        song.AddShort(tick, 0x90, 60, 100);
        song.AddShort(tick + 12, 0x80, 60, 0);
    }
    // No tempo stands at tick 0, so the first 96 ticks run at the default 500 ms a quarter and the
    // next 96 at one second.
    song.AddTempo(96, 1000000);
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const PlayEvent& a, const PlayEvent& b) { return a.tick < b.tick; });
    core_.Start(song, 0, kStart);
    RunToEnd();
    const auto times = NoteOnTimes();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[1] - times[0], 500ms);
    EXPECT_EQ(times[2] - times[1], 1s);
}

TEST_F(CPlayerCoreTest, OutOfRangeTemposAreReportedAndBounded) {
    struct Case {
        const char* name;
        uint32_t tempo;
        uint32_t code;
        std::chrono::nanoseconds quarter;
    };
    // 7000000 us would be about 8.6 beats per minute; held at 10, a quarter lasts 6 s. The 500 us
    // tempo is replaced by one second a quarter.
    const Case cases[] = {
        {"slower than 10 beats per minute is raised to 10", 7000000, kMdplTempoTooSlow, 6s},
        {"under 1 ms a quarter plays at 60", 500, kMdplBadTempo, 1s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so a report from the case before cannot satisfy the check.
        test::CRecordingReportSink reports;
        log_->Clear();
        const PlaySong song = Notes(c.tempo, {0, 96});
        core_.Start(song, 0, kStart);
        RunToEnd();
        EXPECT_TRUE(reports.Has("MDPL", c.code));
        const auto times = NoteOnTimes();
        ASSERT_EQ(times.size(), 2u);
        EXPECT_EQ(times[1] - times[0], c.quarter);
    }
}

// A damaged file is said once a playback, however many of its events are out of order;
// each of them still sounds with the events of the moment it follows.
TEST_F(CPlayerCoreTest, ADamagedFileIsReportedOnceAPlayback) {
    test::CRecordingReportSink sink;
    // Tick 10 follows the end of the first note at 108, and eight events in a row lie before that
    // moment. They must give one report, not eight.
    const PlaySong song = Notes(500000, {96, 10, 20, 30, 40, 192});
    for (int playback = 1; playback <= 2; ++playback) {
        SCOPED_TRACE(playback);
        log_->Clear();
        core_.Start(song, 0, kStart);
        RunToEnd();
        EXPECT_EQ(NoteOnTimes().size(), 6u);
        const std::vector<Report> reports = sink.Reports();
        // The sink is kept across both playbacks, so the expected total equals the number of
        // playbacks so far.
        EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                                [](const Report& r) { return r.code == kMdplBadEvent; }),
                  playback);
    }
}

TEST_F(CPlayerCoreTest, StopSilencesEveryChannelAndSendsNothingMore) {
    const PlaySong song = Notes(500000, {0, 96, 192});
    core_.Start(song, 0, kStart);
    const auto due = core_.NextDue();
    ASSERT_TRUE(due);
    core_.Advance(*due);
    log_->Clear();
    core_.RequestStop();
    // Ten seconds on, the notes at 96 and 192 would both be overdue, since they lie 0.5 s and 1 s
    // after the first. Only the sixteen silencing messages may appear.
    EXPECT_FALSE(core_.Advance(*due + 10s));
    EXPECT_TRUE(core_.Stopped());
    const auto sent = log_->Bytes();
    ASSERT_EQ(sent.size(), 16u);
    for (const auto& bytes : sent) EXPECT_EQ(bytes[1], 123);
}

TEST_F(CPlayerCoreTest, ASongWithoutNotesIsSentWholeAtTheStart) {
    PlaySong song;
    song.AddShort(0, 0xC1, 5);
    song.AddShort(480, 0xB1, 7, 90);
    // Nothing is left to wait for, so Start itself sends even the event at tick 480.
    core_.Start(song, 0, kStart);
    EXPECT_FALSE(core_.Playing());
    EXPECT_FALSE(core_.NextDue());
    // System On, then both events.
    EXPECT_EQ(log_->Messages().size(), 3u);
}

TEST_F(CPlayerCoreTest, TheSongsOwnSystemOnIsNotSentTwice) {
    PlaySong song = Notes(500000, {0});
    const std::vector<uint8_t> gmOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    // Added last, it stays behind the note of tick 0 after the stable sort. System On must still
    // be the first message out, and the only one of its kind.
    song.AddLong(0, 0xF0, 0, gmOn);
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const PlayEvent& a, const PlayEvent& b) { return a.tick < b.tick; });
    core_.Start(song, 0, kStart);
    RunToEnd();
    int systemOns = 0;
    for (const auto& bytes : log_->Bytes()) systemOns += bytes == gmOn ? 1 : 0;
    EXPECT_EQ(systemOns, 1);
    EXPECT_EQ(log_->Bytes().front(), gmOn);
}

}  // namespace
}  // namespace tonkura
