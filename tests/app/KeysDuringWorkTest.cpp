// Keys answer at once while work goes on: an export (and a second one, and the exit key
// during it), an arrangement slowed by its pauses, and the start-up with the large
// soundfont. Run under the thread sanitizer too.
#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "AppTestSupport.h"
#include "app/CMidiExport.h"
#include "app/playback/CFilePlayer.h"
#include "app/playback/CPlayback.h"
#include "common/CProgram.h"
#include "common/Files.h"
#include "player/CMidiOut.h"
#include "support/RecordingMidiOut.h"

namespace tonkura::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kAnswerLimit = std::chrono::milliseconds(100);
// Start-up builds the whole program first, which a loaded machine can stretch; a start that
// waited for the soundfont would still take a second or more.
constexpr auto kStartUpAnswerLimit = std::chrono::milliseconds(400);
constexpr const char* kLargeSoundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Pauses as after each of many warnings until the program stops waiting for a listener
// (EndPauses) or the request is cancelled; then writes its file unless cancelled.
class CSlowArranger final : public IArranger {
public:
    [[nodiscard]] Status Arrange(const ArrangeRequest& request, std::stop_token stop) override {
        {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            changed_.wait_for(lock, stop, std::chrono::seconds(60), [&] { return pausesEnded_; });
        }
        if (stop.stop_requested()) return Status::Failed(Report{"ZMQC", 0xFF0101DE, "作成を取り消しました。"});
        return WriteFileAtomically(request.outputPath, std::vector<uint8_t>{'M', 'T', 'h', 'd'});
    }
    void EndPauses() override {
        std::lock_guard lock(mutex_);
        pausesEnded_ = true;
        changed_.notify_all();
    }
    bool WaitStarted(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return started_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable_any changed_;
    int started_ = 0;
    bool pausesEnded_ = false;
};

class KeysDuringWorkTest : public CGuideFixture {
protected:
    void SetUp() override {
        arranger = &slow;
        player = &filePlayer;
        CGuideFixture::SetUp();
    }
    void TearDown() override { guide.reset(); }

    // How long the key took to be answered (handled, events drained, something said).
    Clock::duration Answer(const std::string& key) {
        const size_t before = speech.spoken.size();
        const Clock::time_point start = Clock::now();
        Press(key);
        const Clock::duration took = Clock::now() - start;
        EXPECT_GT(speech.spoken.size(), before) << key << " was not answered";
        return took;
    }

    CSlowArranger slow;
    std::shared_ptr<CMidiLog> midiLog = std::make_shared<CMidiLog>();
    CFilePlayer filePlayer{[this] { return std::make_unique<CMidiOut>(std::make_unique<CRecordingMidiOut>(midiLog)); }};
};

TEST_F(KeysDuringWorkTest, KeysAnswerDuringAnExportASecondExportAndTheExitKey) {
    guide->Export()->Start(folder.File("first.mid"));
    ASSERT_TRUE(slow.WaitStarted(1));
    EXPECT_LT(Answer("Ctrl+L"), kAnswerLimit);
    Clock::time_point start = Clock::now();
    guide->Export()->Start(folder.File("second.mid"));
    EXPECT_LT(Clock::now() - start, kAnswerLimit);
    ASSERT_TRUE(slow.WaitStarted(2));
    EXPECT_LT(Answer("Ctrl+L"), kAnswerLimit);
    start = Clock::now();
    guide->Shutdown(ShutdownKind::Farewell);
    EXPECT_LT(Clock::now() - start, kAnswerLimit);
    EXPECT_EQ(Last(), "プログラムを終了します。");
    // The files asked for are finished once the window has gone.
    guide.reset();
    EXPECT_TRUE(std::filesystem::exists(folder.File("first.mid")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("second.mid")));
}

TEST_F(KeysDuringWorkTest, KeysAnswerDuringASlowArrangementAndItsCancel) {
    EXPECT_LT(Answer("Space"), kAnswerLimit);
    ASSERT_TRUE(slow.WaitStarted(1));
    EXPECT_LT(Answer("Ctrl+L"), kAnswerLimit);
    EXPECT_LT(Answer("Space"), kAnswerLimit);  // cancels
    EXPECT_EQ(Last(), "演奏を取り消します。");
    EXPECT_LT(Answer("Space"), kAnswerLimit);  // starts again at once
    EXPECT_EQ(guide->Playback()->CurrentState(), CPlayback::State::Pending);
    EXPECT_LT(Answer("Ctrl+L"), kAnswerLimit);
    const Clock::time_point start = Clock::now();
    guide->Shutdown(ShutdownKind::Signal);
    EXPECT_LT(Clock::now() - start, kAnswerLimit);
}

TEST(KeysAtStartUpTest, TheFirstKeyIsAnsweredWhileTheSynthStarts) {
    if (!std::filesystem::exists(kLargeSoundfont)) GTEST_SKIP() << "the fluid-soundfont-gm package is not installed";
    CTemporaryFolder folder;
    CRecordingWindow window;
    CRecordingSpeech speech;
    const Clock::time_point start = Clock::now();
    frontend::CProgram program(frontend::ProgramSetup{folder.Path(), window, &speech, nullptr, {},
                                                      [](std::function<void()> task) { task(); }, false, {}, {},
                                                      kLargeSoundfont});
    // The key is pressed as the program starts: it waits only for what Start does.
    const Clock::time_point pressed = Clock::now();
    ASSERT_TRUE(program.Start());
    const size_t before = speech.spoken.size();
    const std::optional<KeyStroke> key = ParseKeyStroke("Ctrl+L");
    ASSERT_TRUE(key);
    program.Guide().HandleKey(key->virtualKey, key->ctrl, key->shift, key->alt);
    program.Guide().DrainEvents();
    const Clock::time_point answered = Clock::now();
    EXPECT_GT(speech.spoken.size(), before);
    EXPECT_LT(answered - pressed, kStartUpAnswerLimit);
    // Nothing before the first key waits for the soundfont (its load alone takes a second).
    RecordProperty("startToAnswerMs",
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(answered - start).count()));
    program.Finish(ShutdownKind::Signal);
}

}  // namespace
}  // namespace tonkura::test
