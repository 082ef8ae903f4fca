#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/AudioFormat.h"

namespace tonkura {

// One voice an engine offers: its identity and a description the user can read.
struct VoiceInfo {
    std::string id;
    std::string description;
};

// A text-to-speech engine. Speak is asynchronous and cuts off what is still being spoken.
class ISpeechEngine {
public:
    virtual ~ISpeechEngine() = default;
    // False for the null engine.
    [[nodiscard]] virtual bool IsAvailable() const = 0;
    [[nodiscard]] virtual std::string Name() const = 0;
    [[nodiscard]] virtual std::vector<VoiceInfo> Voices() = 0;
    [[nodiscard]] virtual std::string CurrentVoice() const = 0;
    virtual bool SetVoice(const std::string& id) = 0;
    // Rate -10 (slowest) .. 10 (fastest); volume 0 .. 100. False when refused.
    virtual bool SetRate(int rate) = 0;
    virtual bool SetVolume(int volume) = 0;
    [[nodiscard]] virtual int Rate() const = 0;
    [[nodiscard]] virtual int Volume() const = 0;
    // The format the engine hands to its audio output; nothing when it has none.
    [[nodiscard]] virtual std::optional<AudioFormat> OutputFormat() const = 0;
    // False when the output refuses the format.
    virtual bool SetOutputFormat(const AudioFormat& format) = 0;
    // Stops current and queued speech at once, then speaks the text (UTF-8). An empty text
    // only silences.
    virtual void Speak(std::string_view text) = 0;
    // The text exactly as the synthesizer receives it (the kana reading, for engines that
    // read kana only).
    [[nodiscard]] virtual std::string Reading(std::string_view text) = 0;
};

class CNullSpeechEngine final : public ISpeechEngine {
public:
    [[nodiscard]] bool IsAvailable() const override { return false; }
    [[nodiscard]] std::string Name() const override { return "null"; }
    [[nodiscard]] std::vector<VoiceInfo> Voices() override { return {}; }
    [[nodiscard]] std::string CurrentVoice() const override { return {}; }
    bool SetVoice(const std::string&) override { return false; }
    bool SetRate(int) override { return false; }
    bool SetVolume(int) override { return false; }
    [[nodiscard]] int Rate() const override { return 0; }
    [[nodiscard]] int Volume() const override { return 100; }
    [[nodiscard]] std::optional<AudioFormat> OutputFormat() const override { return std::nullopt; }
    bool SetOutputFormat(const AudioFormat&) override { return false; }
    void Speak(std::string_view) override {}
    [[nodiscard]] std::string Reading(std::string_view text) override { return std::string(text); }
};

}  // namespace tonkura
