// The play keys: arrangement on a worker thread, then the file through the real player.
#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "AppTestSupport.h"
#include "app/playback/CFilePlayer.h"
#include "app/playback/CPlayback.h"
#include "common/Files.h"
#include "player/CMidiOut.h"
#include "support/RecordingMidiOut.h"

namespace tonkura::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// A format-0 file: tempo, then note 60 for lengthInTicks and note 64 after it.
std::vector<uint8_t> SmallMidiFile(uint32_t microsecondsPerQuarter, uint8_t lengthInTicks) {
    const auto tempo = [&](int shift) { return static_cast<uint8_t>(microsecondsPerQuarter >> shift); };
    std::vector<uint8_t> events = {0x00, 0xFF, 0x51, 0x03, tempo(16), tempo(8), tempo(0), 0x00, 0x90, 0x3C, 0x64,
                                   lengthInTicks, 0x80, 0x3C, 0x40, 0x00, 0x90, 0x40, 0x64, lengthInTicks, 0x80, 0x40,
                                   0x40, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                                 static_cast<uint8_t>(events.size())};
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

// As the engine does: warns once on the way (from the worker thread), then writes a known
// small file or fails, as told. Held, it waits as the pauses after warnings do, until
// released or asked to stop; stopped, it writes nothing.
class CFakeArranger final : public IArranger {
public:
    enum class Mode { Write, Fail, WriteGarbage };
    static constexpr const char* kWarning = "ZMQCFF0101AA ";

    [[nodiscard]] Status Arrange(const ArrangeRequest& request, std::stop_token stop) override {
        ReportError(Report{"ZMQC", 0xFF0101AA, "データチェックで異常が発見されました。"});
        {
            std::unique_lock lock(mutex_);
            requests_.push_back(request);
            released_.wait(lock, stop, [&] { return !hold_; });
            if (stop.stop_requested()) {
                ++stopped_;
                return Status::Failed(Report{"ZMQC", 0xFF0101DE, "作成を取り消しました。"});
            }
        }
        switch (mode) {
            case Mode::Fail: return Status::Failed(Report{"ZMQC", 0xFF010027, "パターンがありません。"});
            case Mode::WriteGarbage: return WriteFileAtomically(request.outputPath, std::vector<uint8_t>{'n', 'o', 't', ' ', 'M', 'I', 'D', 'I'});
            case Mode::Write: break;
        }
        return WriteFileAtomically(request.outputPath, SmallMidiFile(microsecondsPerQuarter, 96));
    }
    void Hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        released_.notify_all();
    }
    [[nodiscard]] std::vector<ArrangeRequest> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    [[nodiscard]] int Stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

    Mode mode = Mode::Write;
    // A quarter of 20 ms: the file plays in well under a second.
    uint32_t microsecondsPerQuarter = 20000;

private:
    std::mutex mutex_;
    std::condition_variable_any released_;
    std::vector<ArrangeRequest> requests_;
    bool hold_ = false;
    int stopped_ = 0;
};

class PlaybackTest : public CGuideFixture {
protected:
    void SetUp() override {
        arranger = &fakeArranger;
        player = &filePlayer;
        CGuideFixture::SetUp();
        speech.spoken.clear();
        sounds.calls.clear();
    }
    // The controller goes before the arranger and the player it uses.
    void TearDown() override {
        fakeArranger.Release();
        guide.reset();
    }

    // Handles events until the text has been said; a generous bound keeps a fault from
    // hanging the run, it is no timing check.
    bool WaitUntilSaid(std::string_view text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            guide->DrainEvents();
            for (const std::string& said : speech.spoken) {
                if (said == text) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool WaitUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            guide->DrainEvents();
            if (guide->Playback()->CurrentState() == CPlayback::State::Idle) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    [[nodiscard]] bool SentNote(uint8_t note) const {
        for (const std::vector<uint8_t>& bytes : midiLog->Bytes()) {
            if (bytes.size() == 3 && bytes[0] == 0x90 && bytes[1] == note && bytes[2] > 0) return true;
        }
        return false;
    }

    CFakeArranger fakeArranger;
    std::shared_ptr<CMidiLog> midiLog = std::make_shared<CMidiLog>();
    CFilePlayer filePlayer{[this] { return std::make_unique<CMidiOut>(std::make_unique<CRecordingMidiOut>(midiLog)); }};
};

TEST_F(PlaybackTest, TheWholeSongIsArrangedPlayedAndEnds) {
    Press("Ctrl+Space");
    // The worker's warning may already follow the answer.
    ASSERT_FALSE(speech.spoken.empty());
    EXPECT_EQ(speech.spoken.front(), "ファイルを作成します。");
    ASSERT_TRUE(WaitUntilSaid("演奏が終了しました。"));
    ASSERT_EQ(speech.spoken.size(), 4u);
    EXPECT_THAT(speech.spoken[1], StartsWith(CFakeArranger::kWarning));
    EXPECT_THAT(std::vector<std::string>({speech.spoken[0], speech.spoken[2], speech.spoken[3]}),
                ElementsAre("ファイルを作成します。", "演奏を開始します。", "演奏が終了しました。"));
    // The file's notes reached the output, and the guide sounds came back with the song's
    // melody and accompaniment programs.
    EXPECT_TRUE(SentNote(60));
    EXPECT_TRUE(SentNote(64));
    EXPECT_THAT(sounds.calls, ElementsAre("suspend", "resume", "program 22 1", "program 24 3"));
    const std::vector<ArrangeRequest> requests = fakeArranger.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].job.song.measureCount(), 4);
    EXPECT_EQ(requests[0].job.tempo, 120);
    EXPECT_EQ(requests[0].job.melodyInstrument, 22);
    EXPECT_EQ(requests[0].outputPath, folder.File("temp.mid"));
    EXPECT_TRUE(requests[0].job.expression.expression);
}

TEST_F(PlaybackTest, TheExpressionKeyIsSpokenAndReachesTheArrangement) {
    Press("Ctrl+Alt+E");
    EXPECT_EQ(Last(), "表情をオフにしました。");
    EXPECT_FALSE(guide->Settings().expression);
    Press("Ctrl+Space");
    ASSERT_TRUE(WaitUntilSaid("演奏が終了しました。"));
    Press("Ctrl+Alt+E");
    EXPECT_EQ(Last(), "表情をオンにしました。");
    const std::vector<ArrangeRequest> requests = fakeArranger.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].job.expression.expression);
}

TEST_F(PlaybackTest, SpacePlaysTheMeasureAtThePosition) {
    Press("Right Right F Space");
    ASSERT_TRUE(WaitUntilSaid("演奏が終了しました。"));
    const std::vector<ArrangeRequest> requests = fakeArranger.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].job.song.measureCount(), 1);
    EXPECT_EQ(requests[0].job.song.Cell(0, 0), 60);
}

TEST_F(PlaybackTest, TheSameKeyStopsPlaybackAndKeysStillAnswerMeanwhile) {
    fakeArranger.microsecondsPerQuarter = 2000000;  // notes of two seconds
    Press("Ctrl+Space");
    ASSERT_TRUE(WaitUntilSaid("演奏を開始します。"));
    Press("Ctrl+L");
    EXPECT_THAT(Last(), StartsWith("[1ショウセツメ]"));
    Press("Space");
    EXPECT_EQ(Last(), "演奏を停止します。");
    EXPECT_EQ(guide->Playback()->CurrentState(), CPlayback::State::Idle);
    EXPECT_EQ(sounds.calls.front(), "suspend");
    EXPECT_THAT(std::vector<std::string>(sounds.calls.end() - 3, sounds.calls.end()),
                ElementsAre("resume", "program 22 1", "program 24 3"));
    guide->DrainEvents();
    EXPECT_FALSE(Said("演奏が終了しました。"));
}

TEST_F(PlaybackTest, ASecondPressWhileTheFileIsMadeCancelsItAndTheNextStartsAtOnce) {
    fakeArranger.Hold();  // never released: only the stop request ends an arrangement
    Press("Space");
    const size_t beforeCancel = speech.spoken.size();
    Press("Space");
    // The answer comes first; the cancelled arrangement's warning may follow it at once.
    ASSERT_GT(speech.spoken.size(), beforeCancel);
    EXPECT_EQ(speech.spoken[beforeCancel], "演奏を取り消します。");
    EXPECT_EQ(guide->Playback()->CurrentState(), CPlayback::State::Idle);
    // The next press starts while the cancelled arrangement may still be ending (its
    // warning may be said after the answer).
    const size_t before = speech.spoken.size();
    Press("Space");
    ASSERT_GT(speech.spoken.size(), before);
    EXPECT_EQ(speech.spoken[before], "ファイルを作成します。");
    EXPECT_EQ(guide->Playback()->CurrentState(), CPlayback::State::Pending);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (fakeArranger.Stopped() < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(fakeArranger.Stopped(), 1);
    guide->DrainEvents();
    // The cancelled request's end changes nothing, and nothing was played.
    EXPECT_EQ(guide->Playback()->CurrentState(), CPlayback::State::Pending);
    EXPECT_FALSE(std::filesystem::exists(folder.File("temp.mid")));
    EXPECT_TRUE(midiLog->Bytes().empty());
    EXPECT_TRUE(sounds.calls.empty());
    fakeArranger.Release();
    EXPECT_TRUE(WaitUntilSaid("演奏を開始します。"));
}

TEST_F(PlaybackTest, AFailureIsSpokenAndNothingStaleIsPlayed) {
    struct Case {
        const char* name;
        CFakeArranger::Mode mode;
        const char* spoken;
    };
    const Case cases[] = {
        {"the arrangement fails", CFakeArranger::Mode::Fail, "temp.midを作成できませんでした。"},
        {"the file cannot be read", CFakeArranger::Mode::WriteGarbage, "temp.midを演奏できませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file from an earlier playback is there.
        folder.Write("temp.mid", SmallMidiFile(20000, 96));
        speech.spoken.clear();
        sounds.calls.clear();
        fakeArranger.mode = c.mode;
        Press("Ctrl+Space");
        ASSERT_TRUE(WaitUntilIdle());
        guide->DrainEvents();
        EXPECT_FALSE(Said("演奏を開始します。"));
        EXPECT_TRUE(Said(c.spoken));
        EXPECT_TRUE(midiLog->Bytes().empty());
    }
}

TEST_F(PlaybackTest, ExitWhileTheFileIsMadeAsksTheArrangementToStop) {
    fakeArranger.Hold();  // released only by the stop request
    Press("Space");
    guide->Shutdown(ShutdownKind::Signal);
    EXPECT_EQ(guide->Playback()->CurrentState(), CPlayback::State::Idle);
    EXPECT_EQ(Last(), "プログラムを終了します。");
    guide.reset();  // waits for the worker, which only the stop request ends
    EXPECT_EQ(fakeArranger.Stopped(), 1);
}

TEST_F(PlaybackTest, ExitDuringPlaybackStopsIt) {
    fakeArranger.microsecondsPerQuarter = 2000000;
    Press("Ctrl+Space");
    ASSERT_TRUE(WaitUntilSaid("演奏を開始します。"));
    guide->Shutdown(ShutdownKind::Signal);
    EXPECT_EQ(guide->Playback()->CurrentState(), CPlayback::State::Idle);
    EXPECT_EQ(Last(), "プログラムを終了します。");
    EXPECT_EQ(FileSize(folder.File("setup.ini")), 672u);
}

}  // namespace
}  // namespace tonkura::test
