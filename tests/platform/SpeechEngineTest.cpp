/*
 * Tests Japanese speech from the written sentence to the samples that reach the sound device.
 * Sentences go through the reader to become kana, and the engine either returns the rendered
 * samples or speaks them on its own thread into an output that counts them. That output can stop
 * the thread inside a write, which lets a test purge a text at a known moment without relying on
 * timing. The last test takes away the speech service and checks which engine is used instead and
 * what is reported.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "espeak/CEspeakEngine.h"
#include "espeak/CMecabReader.h"
#include "Backends.h"
#include "speech/CSpeechCommon.h"
#include "support/RecordingReportSink.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

// Counts what reaches the sound device. It can hold the speaking thread inside a write, so
// that a test decides what happens while a text is being spoken.
class CCountingAudioOut final : public IAudioOut {
public:
    [[nodiscard]] bool IsOpen() const override { return true; }
    bool SetFormat(const AudioFormat& format) override {
        std::lock_guard lock(mutex_);
        format_ = format;
        return true;
    }
    [[nodiscard]] AudioFormat Format() const override {
        std::lock_guard lock(mutex_);
        return format_;
    }
    void Write(std::span<const int16_t> samples) override {
        std::unique_lock lock(mutex_);
        // The hold is used up at once, so only one write stops. The wait gives up the mutex, which
        // lets the test call the other methods meanwhile. A Drop during the hold does not cancel
        // this write: its samples are still counted after Release.
        if (holdNext_) {
            holdNext_ = false;
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
        }
        written_ += samples.size();
    }
    void Drop() override {
        std::lock_guard lock(mutex_);
        ++drops_;
    }
    [[nodiscard]] std::string Name() const override { return "counting"; }
    [[nodiscard]] size_t Written() const {
        std::lock_guard lock(mutex_);
        return written_;
    }
    // The next write waits inside the output until Release.
    void HoldNextWrite() {
        std::lock_guard lock(mutex_);
        holdNext_ = true;
    }
    // True once a write is being held.
    bool WaitUntilHeld(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        // False when the limit passes first, so a write that never comes fails the test instead of
        // hanging it.
        return changed_.wait_for(lock, limit, [this] { return held_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    // Signals both ways: the writer announces that it is held, and Release that it may go on.
    std::condition_variable changed_;
    AudioFormat format_;
    size_t written_ = 0;
    int drops_ = 0;
    bool holdNext_ = false;
    bool held_ = false;
};

// Replaces printf-style fields with sample values.
std::string Filled(std::string text) {
    // The last field is a backslash and an n, two characters, not a line break.
    const std::pair<std::string, std::string> fields[] = {{"%d", "12"}, {"%s", "C#m7"}, {"%c", "A"}, {"\\n", "、"}};
    for (const auto& [field, value] : fields) {
        // The search goes on behind the inserted value, so the value itself is not searched:
        // "%d%d" becomes "1212".
        for (size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size())) {
            text.replace(at, field.size(), value);
        }
    }
    return text;
}

TEST(SpeechEngineTest, TheProgramsSentencesAreReadWithoutKanjiOrDigits) {
    const auto reader = CMecabReader::Create();
    ASSERT_TRUE(reader);
    std::ifstream file(TONKURA_TEST_DATA "/sentences.txt");
    std::string line;
    int count = 0;
    while (std::getline(file, line)) {
        const std::string text = Filled(line);
        const std::string reading = MakeReading(text, reader.get());
        EXPECT_FALSE(HasKanjiOrDigit(reading)) << text << " -> " << reading;
        EXPECT_FALSE(reading.empty()) << text;
        ++count;
    }
    // A file that did not open would give no lines and so no failures; the count rules that out.
    EXPECT_GT(count, 600);
    EXPECT_EQ(MakeReading("１６分音符", reader.get()), "ジュウロクブオンプ");
    EXPECT_EQ(MakeReading("演奏を開始します。", reader.get()), "エンソーヲカイシシマス。");
}

TEST(SpeechEngineTest, SpeechIsRenderedInTheChosenFormatAndCutOffByTheNextText) {
    auto audio = std::make_unique<CCountingAudioOut>();
    // Ownership moves to the engine on the next line. This pointer only watches the output and
    // must not be used after the engine is gone.
    auto* counting = audio.get();
    auto engine = CEspeakEngine::Create(std::move(audio), CMecabReader::Create());
    ASSERT_TRUE(engine);
    ASSERT_FALSE(engine->Voices().empty());
    EXPECT_EQ(engine->Voices().front().id, "ja");

    const std::string sentence = "演奏を開始します。";
    const auto native = engine->Render(sentence);
    ASSERT_GT(native.size(), 22050u / 4) << "a quarter second at least";
    ASSERT_TRUE(engine->SetOutputFormat(AudioFormat{48000, 2, 16}));
    const auto converted = engine->Render(sentence);
    // Resampled to 48 kHz and doubled to two channels: about 4.35 times the samples.
    EXPECT_NEAR(static_cast<double>(converted.size()) / static_cast<double>(native.size()), 48000.0 * 2 / 22050, 0.05);

    // A long text purged by an empty one while its first samples are being written leaves
    // only those samples: the output holds the speaking thread there until the purge is made.
    std::string longText;
    for (int i = 0; i < 20; ++i) longText += "プログラムを終了します。";
    // The hold must be asked for before Speak, or the speaking thread could already be past its
    // first write.
    counting->HoldNextWrite();
    engine->Speak(longText);
    ASSERT_TRUE(counting->WaitUntilHeld(std::chrono::seconds(10)));
    engine->Speak("");
    counting->Release();
    ASSERT_TRUE(engine->WaitUntilDone(std::chrono::seconds(10)));
    const size_t cut = counting->Written();
    engine->Speak(sentence);
    ASSERT_TRUE(engine->WaitUntilDone(std::chrono::seconds(10)));
    // Twenty sentences were queued, so a purge without effect would write far more than this one
    // sentence.
    EXPECT_LT(cut, converted.size());
    // Written counts from the beginning, so what the purged text left is taken off. The new text
    // must come out whole, which shows that the purge does not reach past the text it cut.
    EXPECT_NEAR(static_cast<double>(counting->Written() - cut), static_cast<double>(converted.size()),
                static_cast<double>(converted.size()) * 0.02);
}

TEST(SpeechEngineTest, RateAndVolumeStayInTheirRanges) {
    // Render hands its samples back to the caller, so this test needs neither an output nor a
    // reader.
    auto engine = CEspeakEngine::Create(nullptr, nullptr);
    ASSERT_TRUE(engine);
    const auto normal = engine->Render("テスト");
    EXPECT_TRUE(engine->SetRate(10));
    // Faster speech is shorter and so has fewer samples in the same format.
    EXPECT_LT(engine->Render("テスト").size(), normal.size());
    EXPECT_FALSE(engine->SetRate(11));
    EXPECT_FALSE(engine->SetVolume(-1));
    EXPECT_TRUE(engine->SetVolume(0));
    // The refused 11 has left the rate at 10.
    EXPECT_EQ(engine->Rate(), 10);
}

TEST(SpeechEngineTest, WithoutTheSpeechServiceTheBuiltInVoiceSpeaksAndSaysWhy) {
    test::CTemporaryFolder folder;
    // An address where no service listens, whatever runs on this machine.
    ASSERT_EQ(::setenv("SPEECHD_ADDRESS", ("unix_socket:" + folder.File("none.sock")).c_str(), 1), 0);
    // The sink stands before the engine is created, so that a report made while the engine is
    // being chosen is recorded.
    test::CRecordingReportSink reports;
    CSpeechCommon speech(CreateSpeechEngine("speech-dispatcher", std::make_unique<CCountingAudioOut>()));
    ::unsetenv("SPEECHD_ADDRESS");
    EXPECT_EQ(speech.Engine().Name(), "espeak-ng");
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_TRUE(reports.Has("SPCH", kSpchServiceNotRunning));
    EXPECT_NE(reports.Reports()[0].message.find("speech-dispatcherが動いていない"), std::string::npos);
}

}  // namespace
}  // namespace tonkura
