/*
 * Plays short songs through CPlayControl on its real thread and against the real clock, with
 * outputs that record what they are sent. Each Play asks a factory for an output, and the end
 * callback counts under a mutex so that the test thread can wait for it. Tests that let a song
 * finish wait for the callback first and then for the thread, and read the logs after that. The
 * second fixture swaps in an output that holds back its instruments, to show what happens between
 * Play and the first note.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <future>
#include <stop_token>

#include "player/CPlayControl.h"
#include "support/RecordingMidiOut.h"
#include "support/RecordingReportSink.h"

namespace tonkura {
namespace {

using namespace std::chrono_literals;

// Notes of 60 + i every 12 ticks at 120 beats per minute (62.5 ms apart).
PlaySong Song(int notes) {
    // With 500000 us a quarter and 12 ticks lasting 62.5 ms, a quarter is 96 ticks. Each note ends
    // 6 ticks (31.25 ms) after it starts, so notes never overlap.
    PlaySong song;
    song.AddTempo(0, 500000);
    for (int i = 0; i < notes; ++i) {
        const auto tick = static_cast<uint32_t>(i * 12);
        song.AddShort(tick, 0x90, static_cast<uint8_t>(60 + i), 100);
        song.AddShort(tick + 6, 0x80, static_cast<uint8_t>(60 + i), 0);
    }
    return song;
}

class CPlayControlTest : public ::testing::Test {
protected:
    // The factory runs once per playback, so provider_ gathers one log for each, in the order
    // played. It uses provider_, which is declared ahead of control_ and so exists first.
    CPlayControlTest()
        : control_([this] { return std::make_unique<CMidiOut>(provider_); }) {}

    // Counts instead of setting a flag, so that a test can tell one call from two, or from none
    // after a stop.
    CPlayControl::EndCallback OnEnd() {
        return [this] {
            std::lock_guard lock(mutex_);
            ++ends_;
            ended_.notify_all();
        };
    }
    bool WaitEnd() {
        std::unique_lock lock(mutex_);
        // The predicate also covers an end that came before the wait began. ends_ is never reset,
        // so this waits for the first end of a test; false means ten seconds passed without one.
        return ended_.wait_for(lock, 10s, [this] { return ends_ > 0; });
    }
    int Ends() {
        std::lock_guard lock(mutex_);
        return ends_;
    }
    static int NoteOns(const test::CMidiLog& log) {
        int count = 0;
        // Looks at the status alone, on every channel. Velocity is not checked, which is enough
        // because the songs here end their notes with 0x8n.
        for (const auto& bytes : log.Bytes()) count += (bytes[0] & 0xF0) == 0x90 ? 1 : 0;
        return count;
    }

    test::CRecordingMidiProvider provider_;
    CPlayControl control_;
    std::mutex mutex_;
    std::condition_variable ended_;
    int ends_ = 0;
};

TEST_F(CPlayControlTest, ASongPlaysToItsEndInOrderAndSaysSoOnce) {
    std::vector<uint32_t> announced;
    ASSERT_TRUE(control_.Play(Song(4), 768, OnEnd(), [&](size_t, uint32_t position, const PlayEvent* event) {
        // A null event comes with a position but no message. It is expected once, with the 768 the
        // playback was started at.
        if (event == nullptr) announced.push_back(position);
    }));
    ASSERT_TRUE(WaitEnd());
    // The end callback alone does not show that the thread is finished; announced and the closed
    // output are read only after this.
    ASSERT_TRUE(control_.WaitThreadDone(5s));
    EXPECT_EQ(announced, (std::vector<uint32_t>{768}));
    EXPECT_EQ(Ends(), 1);
    const auto logs = provider_.Logs();
    ASSERT_EQ(logs.size(), 1u);
    const auto messages = logs[0]->Messages();
    EXPECT_EQ(NoteOns(*logs[0]), 4);
    for (size_t i = 1; i < messages.size(); ++i) EXPECT_LE(messages[i - 1].when, messages[i].when);
    // Each message went out no earlier than its time.
    for (const auto& message : messages) EXPECT_GE(message.sentAt, message.when);
    EXPECT_TRUE(logs[0]->Closed());
}

TEST_F(CPlayControlTest, StopEndsThePlaybackWithoutTheEndCallback) {
    ASSERT_TRUE(control_.Play(Song(200), 0, OnEnd(), {}));
    // 200 notes last 12.5 s, so the stop lands far from the end of the song.
    std::this_thread::sleep_for(100ms);
    control_.Stop();
    EXPECT_TRUE(control_.ThreadDone());
    EXPECT_EQ(Ends(), 0);
    const auto log = provider_.Logs().front();
    EXPECT_LT(NoteOns(*log), 200);
    const auto sent = log->Bytes();
    ASSERT_GE(sent.size(), 16u);
    // Stopping silences all sixteen channels in turn, and 0xBF is the last of them; no note may
    // follow it.
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0xBF, 123, 0}));
    EXPECT_TRUE(log->Closed());
}

TEST_F(CPlayControlTest, AnOutputThatCannotOpenEndsThePlaybackAtOnce) {
    test::CRecordingReportSink reports;
    provider_.openFails = true;
    // Play still succeeds: the failed opening shows only in the report and in the end callback.
    ASSERT_TRUE(control_.Play(Song(4), 0, OnEnd(), {}));
    ASSERT_TRUE(WaitEnd());
    EXPECT_TRUE(control_.WaitThreadDone(5s));
    EXPECT_TRUE(reports.Has("MDCT", kMdctOpenFailed));
}

TEST_F(CPlayControlTest, ANewPlayStopsTheRunningOneFirst) {
    ASSERT_TRUE(control_.Play(Song(200), 0, OnEnd(), {}));
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(control_.Play(Song(2), 0, OnEnd(), {}));
    ASSERT_TRUE(WaitEnd());
    ASSERT_TRUE(control_.WaitThreadDone(5s));
    const auto logs = provider_.Logs();
    ASSERT_EQ(logs.size(), 2u);
    // The first output was closed before the second playback sent anything.
    EXPECT_TRUE(logs[0]->Closed());
    EXPECT_LE(logs[0]->Messages().back().sentAt, logs[1]->Messages().front().sentAt);
    // Only the second song counts; the one that was stopped does not call its callback.
    EXPECT_EQ(Ends(), 1);
}

TEST_F(CPlayControlTest, ANewPlayAsksTheRunningOneToStopBeforeItWaits) {
    // The wait is bounded by an hour and the first song lasts longer: a Play that waited for
    // the bound before asking would still be waiting when the test gives up on it.
    CPlayControl control([this] { return std::make_unique<CMidiOut>(provider_); }, std::chrono::hours(1));
    PlaySong hour;
    hour.AddTempo(0, 500000);
    hour.AddShort(0, 0x90, 60, 100);
    // 96 ticks a quarter, two quarters a second, 3600 seconds: 691200 ticks, one hour.
    hour.AddShort(96 * 2 * 3600, 0x80, 60, 0);
    ASSERT_TRUE(control.Play(std::move(hour), 0, {}, {}));
    // Once the note has sounded, the playback waits an hour for its end: the stop must not.
    for (int i = 0; i < 10000 && NoteOns(*provider_.Logs().front()) == 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(NoteOns(*provider_.Logs().front()), 1);
    // Runs on another thread so that the test can put its own bound of 60 s on the call.
    auto second = std::async(std::launch::async, [&] { return bool(control.Play(Song(1), 0, OnEnd(), {})); });
    ASSERT_EQ(second.wait_for(60s), std::future_status::ready);
    EXPECT_TRUE(second.get());
    ASSERT_TRUE(WaitEnd());
    const auto logs = provider_.Logs();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_TRUE(logs[0]->Closed());
    EXPECT_EQ(logs[0]->Bytes().back(), (std::vector<uint8_t>{0xBF, 123, 0}));
}

// An output whose instruments are ready only once the test says so; it remembers what it
// was asked to prepare.
class CGatedInstrumentsOut final : public IMidiOut {
public:
    // Shared by the test and the output, which the playback owns. The mutex guards open and asked;
    // the condition variable is the _any kind because only that one can wait with a stop token.
    struct Gate {
        std::mutex mutex;
        std::condition_variable_any opened;
        bool open = false;
        std::vector<std::array<uint8_t, 3>> asked;
    };
    CGatedInstrumentsOut(std::shared_ptr<test::CMidiLog> log, std::shared_ptr<Gate> gate)
        : recording_(std::move(log)), gate_(std::move(gate)) {}
    [[nodiscard]] bool IsOpen() const override { return true; }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override { return recording_.SendShort(bytes, when); }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override { return recording_.SendLong(bytes, when); }
    bool Reset() override { return recording_.Reset(); }
    bool PrepareInstruments(std::span<const std::array<uint8_t, 3>> selections, std::stop_token stop) override {
        std::unique_lock lock(gate_->mutex);
        // Stored before the wait, so the test can read the request while the playback is still
        // held here.
        gate_->asked.assign(selections.begin(), selections.end());
        // Gives the value of the predicate: true once the gate is open, false when a stop ends the
        // wait first.
        return gate_->opened.wait(lock, stop, [&] { return gate_->open; });
    }
    bool Close() override { return recording_.Close(); }
    [[nodiscard]] std::string Name() const override { return "gated"; }

private:
    test::CRecordingMidiOut recording_;
    std::shared_ptr<Gate> gate_;
};

// Plays through gated_ and leaves the inherited control_ idle, but keeps the base's end callback
// and its waiting.
class CPlayControlInstrumentsTest : public CPlayControlTest {
protected:
    CPlayControlInstrumentsTest()
        : gated_([this] { return std::make_unique<CMidiOut>(std::make_unique<CGatedInstrumentsOut>(log_, gate_)); }) {}

    // A bank select and a program change on channel 2, then two notes.
    static PlaySong SongWithInstrument() {
        PlaySong song;
        song.AddTempo(0, 500000);
        song.AddShort(0, 0xB1, 0, 8);
        song.AddShort(0, 0xC1, 40);
        song.AddShort(0, 0x91, 60, 100);
        song.AddShort(6, 0x81, 60, 0);
        song.AddShort(12, 0x91, 62, 100);
        song.AddShort(18, 0x81, 62, 0);
        return song;
    }
    void OpenGate() {
        {
            std::lock_guard lock(gate_->mutex);
            // Set under the mutex so that the change cannot fall between the waiter's check and
            // its sleep, which would lose the wakeup.
            gate_->open = true;
        }
        gate_->opened.notify_all();
    }

    std::shared_ptr<test::CMidiLog> log_ = std::make_shared<test::CMidiLog>();
    std::shared_ptr<CGatedInstrumentsOut::Gate> gate_ = std::make_shared<CGatedInstrumentsOut::Gate>();
    CPlayControl gated_;
};

TEST_F(CPlayControlInstrumentsTest, TheClockStartsOnceTheOutputHasTheSongsInstruments) {
    // Play returns while the instruments load: the caller (the window thread) never waits.
    auto played = std::async(std::launch::async, [&] { return bool(gated_.Play(SongWithInstrument(), 0, OnEnd(), {})); });
    ASSERT_EQ(played.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(played.get());
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(log_->Messages().empty());
    {
        std::lock_guard lock(gate_->mutex);
        // Each selection takes three bytes; the program change has a single data byte, so its
        // third is 0.
        EXPECT_EQ(gate_->asked, (std::vector<std::array<uint8_t, 3>>{{0xB1, 0, 8}, {0xC1, 40, 0}}));
    }
    // Read before the gate opens, so a message timed from the call to Play, at least 50 ms
    // earlier, would fall before it.
    const MidiTime opened = MidiTime::clock::now();
    OpenGate();
    ASSERT_TRUE(WaitEnd());
    ASSERT_TRUE(gated_.WaitThreadDone(5s));
    EXPECT_EQ(NoteOns(*log_), 2);
    // The song's time is counted from the moment its instruments were ready.
    for (const auto& message : log_->Messages()) EXPECT_GE(message.when, opened);
}

TEST_F(CPlayControlInstrumentsTest, AStopWhileTheInstrumentsLoadEndsThePlaybackWithoutANote) {
    ASSERT_TRUE(gated_.Play(SongWithInstrument(), 0, OnEnd(), {}));
    // The gate stays shut for the whole test, so only the stop token can release the output's
    // wait.
    gated_.Stop();
    EXPECT_TRUE(gated_.ThreadDone());
    EXPECT_EQ(Ends(), 0);
    EXPECT_EQ(NoteOns(*log_), 0);
    EXPECT_TRUE(log_->Closed());
}

}  // namespace
}  // namespace tonkura
