#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "speech/IAudioOut.h"
#include "speech/ISpeechEngine.h"
#include "speech/ReadingText.h"

namespace tonkura {

// The in-process synthesizer with its Japanese voice. Texts become kana readings first
// (the synthesizer reads kana only); speech is made on a worker thread and written to the
// audio output in the chosen format. Only one may exist at a time (the library is global).
class CEspeakEngine final : public ISpeechEngine {
public:
    // Nothing (and a report) when the library or its Japanese voice cannot be loaded.
    static std::unique_ptr<CEspeakEngine> Create(std::unique_ptr<IAudioOut> audio,
                                                 std::unique_ptr<IKanaReader> reader);
    ~CEspeakEngine() override;

    [[nodiscard]] bool IsAvailable() const override { return true; }
    [[nodiscard]] std::string Name() const override { return "espeak-ng"; }
    [[nodiscard]] std::vector<VoiceInfo> Voices() override;
    [[nodiscard]] std::string CurrentVoice() const override;
    bool SetVoice(const std::string& id) override;
    bool SetRate(int rate) override;
    bool SetVolume(int volume) override;
    [[nodiscard]] int Rate() const override;
    [[nodiscard]] int Volume() const override;
    [[nodiscard]] std::optional<AudioFormat> OutputFormat() const override;
    bool SetOutputFormat(const AudioFormat& format) override;
    void Speak(std::string_view text) override;
    [[nodiscard]] std::string Reading(std::string_view text) override;

    // Synthesizes the whole text now, in the output format (for files and measurements).
    [[nodiscard]] std::vector<int16_t> Render(std::string_view text);
    // Waits until nothing is being spoken, at most the given time.
    bool WaitUntilDone(std::chrono::milliseconds limit);
    // Time from the last Speak to the first sample handed to the audio output.
    [[nodiscard]] std::optional<std::chrono::nanoseconds> LastFirstSampleDelay() const;

    struct Impl;

private:
    explicit CEspeakEngine(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tonkura
