/*
 * Checks which MIDI messages CGuideSounds sends, when, and how its notes end. The fixture gives it
 * a recording port, a timer queue that fires only on request and a clock that stands still, so
 * delays and time stamps can be compared exactly. The last test leaves the fixture and runs the
 * real CTimerThread with short waits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "speech/CGuideSounds.h"
#include "support/FakeSpeech.h"
#include "support/RecordingMidiOut.h"

namespace tonkura {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

class GuideSoundsTest : public ::testing::Test {
protected:
    GuideSoundsTest()
        : sounds_(
              timers_, [this](std::string_view text) { spoken_.emplace_back(text); }, [this] { return now_; }) {
        auto port = std::make_unique<test::CRecordingMidiOut>();
        // The log has to be fetched before the port is moved away; being shared, it stays readable
        // after the output is closed.
        log_ = port->Log();
        sounds_.OpenOutput(std::make_unique<CMidiOut>(std::move(port)));
    }

    test::CManualTimerQueue timers_;
    std::vector<std::string> spoken_;
    MidiTime now_ = MidiTime(std::chrono::hours(1));
    std::shared_ptr<test::CMidiLog> log_;
    // Declared last, so that the timers, clock and spoken list it uses exist before it and outlive
    // it.
    CGuideSounds sounds_;
};

TEST_F(GuideSoundsTest, ACellSoundsItsNoteForItsLengthAndTheBeatClick) {
    // The length counts eighths, which last 100 ms here: 2.0 gives 200 ms and 0.5 gives 50 ms. The
    // previous value tells what a continuing cell goes on with.
    struct Case {
        const char* name;
        int32_t value;
        int eighth;
        int cell;
        double length;
        int32_t previous;
        std::vector<Bytes> noteOns;
        std::vector<std::chrono::milliseconds> lengths;
    };
    // Status 0x91 starts a melody note and 0x99 a percussion sound. The beat click, 35, comes only
    // with the first cell of an even eighth, louder at eighth 0 (95) than at eighth 2 (48).
    const Case cases[] = {
        {"a quarter note on an accented beat", 60, 0, 0, 2.0, 0, {{0x91, 60, 127}, {0x99, 35, 95}}, {200ms, 10ms}},
        {"a sixteenth on the second cell", 62, 0, 1, 0.5, 0, {{0x91, 62, 127}}, {50ms}},
        {"a rest on an unaccented beat", -1, 2, 0, 1.0, 0, {{0x99, 37, 127}, {0x99, 35, 48}}, {10ms, 10ms}},
        {"continuing a half note", -2, 1, 0, 0.0, 64, {{0x91, 64, 32}}, {30ms}},
        {"continuing a rest", -2, 1, 0, 0.0, -1, {{0x99, 37, 127}}, {10ms}},
        {"cell 2 of a straight eighth", -3, 1, 2, 0.0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        // Drops the note-offs still waiting from the case before, which would otherwise appear
        // among the delays.
        timers_.CancelAll();
        sounds_.AuditionCell(c.value, c.eighth, c.cell, c.length, c.previous);
        EXPECT_EQ(log_->Bytes(), c.noteOns);
        EXPECT_EQ(timers_.Delays(), c.lengths);
    }
    // The timers end the notes.
    log_->Clear();
    sounds_.AuditionCell(60, 0, 0, 2.0, 0);
    // Forgets the note-ons, so that only what the timers send is compared.
    log_->Clear();
    timers_.FireAll();
    EXPECT_EQ(log_->Bytes(), (std::vector<Bytes>{{0x81, 60, 0}, {0x89, 35, 0}}));
}

TEST_F(GuideSoundsTest, AChordIsSpreadByTheChordDelayLowestFirstWithoutWaiting) {
    // C major seventh: C E G B packed root first, played as 48, 64, 67, 71.
    const uint32_t cMajorSeventh = 0x0004070B;
    const std::vector<Bytes> tones = {{0x93, 48, 127}, {0x93, 64, 127}, {0x93, 67, 127}, {0x93, 71, 127}};
    for (int delay : {0, 100}) {
        SCOPED_TRACE(delay);
        log_->Clear();
        timers_.CancelAll();
        sounds_.SetSettings({37, 35, delay});
        sounds_.PlayChord(cMajorSeventh, false);
        // Everything is sent at once: the first tone for now, the others stamped with their times.
        const auto messages = log_->Messages();
        ASSERT_EQ(log_->Bytes(), tones);
        EXPECT_EQ(messages[0].when, MidiTime{});
        for (size_t k = 1; k < messages.size(); ++k) {
            // With a delay of 100 the third tone is stamped 200 ms after now; with 0 no tone gets
            // a stamp.
            EXPECT_EQ(messages[k].when, delay > 0 ? now_ + std::chrono::milliseconds(delay) * static_cast<int>(k) : MidiTime{});
        }
        // Each tone lasts half a second from its own start.
        const auto d = std::chrono::milliseconds(delay);
        EXPECT_EQ(timers_.Delays(), (std::vector<std::chrono::milliseconds>{500ms, 500ms + d, 500ms + 2 * d, 500ms + 3 * d}));
    }
    log_->Clear();
    // The byte FF stands for no fourth tone. The delay is still 100 from the loop, yet a soft
    // chord is not spread.
    sounds_.PlayChord(0x0004'07FF, true);  // a triad, soft: together
    EXPECT_EQ(log_->Bytes(), (std::vector<Bytes>{{0x93, 48, 32}, {0x93, 64, 32}, {0x93, 67, 32}}));
    for (const auto& message : log_->Messages()) EXPECT_EQ(message.when, MidiTime{});
}

TEST_F(GuideSoundsTest, AnAuditionedInstrumentEndsByItsTimeStamp) {
    log_->Clear();
    sounds_.AuditionInstrument(24, 1);
    const auto messages = log_->Messages();
    ASSERT_EQ(log_->Bytes(), (std::vector<Bytes>{{0xC1, 24}, {0x91, 60, 127}, {0x81, 60, 0}}));
    // The note-off is sent together with the note-on and waits for its own time stamp.
    EXPECT_EQ(messages[2].when, now_ + 50ms);
}

TEST_F(GuideSoundsTest, ClosingTheOutputCancelsPendingNoteOffsAndSilencesLaterSounds) {
    sounds_.PlayGuideNote(60, 127, 1, 500);
    sounds_.CloseOutput();
    EXPECT_TRUE(timers_.Delays().empty());
    EXPECT_TRUE(log_->Closed());
    // Discards what was sent up to and including the closing, so the last check sees later
    // messages only.
    log_->Clear();
    sounds_.PlayGuideNote(62, 127, 1, 100);
    sounds_.AuditionInstrument(24, 1);
    // Would bring out any note-off that a timer still held.
    timers_.FireAll();
    EXPECT_TRUE(log_->Bytes().empty());
}

TEST_F(GuideSoundsTest, ATimerThatCannotStartIsSpoken) {
    timers_.failToStart = true;
    sounds_.PlayGuideNote(60, 127, 1, 100);
    EXPECT_EQ(spoken_, (std::vector<std::string>{"エラーが発生しました。"}));
}

TEST(TimerThreadTest, TimersFireInDeadlineOrderAndCancelledOnesNever) {
    CTimerThread timers;
    std::mutex mutex;
    std::vector<int> fired;
    auto record = [&](int which) {
        // The number is captured by value because the action runs after record has returned; the
        // lock is needed because it runs on the timer thread.
        return [&, which] {
            std::lock_guard lock(mutex);
            fired.push_back(which);
        };
    };
    // The longest timer starts first, so firing in starting order would give 3 before 1.
    ASSERT_TRUE(timers.StartOneShot(30ms, record(3)));
    ASSERT_TRUE(timers.StartOneShot(10ms, record(1)));
    const auto cancelled = timers.StartOneShot(20ms, record(2));
    ASSERT_TRUE(cancelled);
    timers.Cancel(*cancelled);
    std::this_thread::sleep_for(100ms);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(fired, (std::vector<int>{1, 3}));
    }
    // After CancelAll returns no action runs, even one that was due.
    std::atomic<bool> late{false};
    ASSERT_TRUE(timers.StartOneShot(0ms, [&] { late = true; }));
    timers.CancelAll();
    // The action may or may not have run before the cancel, and both are fine; it only must not
    // run afterwards.
    const bool ranBeforeCancel = late.load();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(late.load(), ranBeforeCancel);
}

}  // namespace
}  // namespace tonkura
