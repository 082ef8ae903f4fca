/*
 * Speaks Japanese text through a speech-dispatcher connection that the engine owns from
 * OpenSpeechdEngine to its destructor. The voice list can be collected over a second, short-lived
 * connection and handed over with ProvideSpeechdVoices, after which Voices answers from memory.
 * The setters send a value to the service first and record it when the service accepts it. One
 * mutex orders these calls with Speak.
 */
#include "CSpeechdEngine.h"

#include <libspeechd.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace tonkura {
namespace {

// Keeps the voices whose language begins with "ja", so "ja" and "ja-JP" both pass. The name
// becomes the id that SetVoice sends, so a voice without one is skipped. Names are copied because
// the list is freed before returning.
std::vector<VoiceInfo> JapaneseVoices(SPDConnection* connection) {
    std::vector<VoiceInfo> voices;
    SPDVoice** list = spd_list_synthesis_voices(connection);
    for (size_t i = 0; list != nullptr && list[i] != nullptr; ++i) {
        const SPDVoice* voice = list[i];
        if (voice->name == nullptr) continue;
        const std::string language = voice->language != nullptr ? voice->language : "";
        if (language.rfind("ja", 0) != 0) continue;
        voices.push_back({voice->name, std::string(voice->name) + " (" + language + ")"});
    }
    if (list != nullptr) free_spd_voices(list);
    return voices;
}

SPDConnection* Connect(const char* connectionName) {
    char* error = nullptr;
    SPDConnection* connection = spd_open2("tonkura", connectionName, nullptr, SPD_MODE_THREADED, nullptr, 0, &error);
    // On failure the library allocates a message the caller must free; on success this frees null,
    // which does nothing.
    std::free(error);
    return connection;
}

class CSpeechdEngine final : public ISpeechEngine {
public:
    explicit CSpeechdEngine(SPDConnection* connection) : connection_(connection) {
        spd_set_language(connection_, "ja");
    }
    ~CSpeechdEngine() override {
        spd_cancel(connection_);
        spd_close(connection_);
    }

    [[nodiscard]] bool IsAvailable() const override { return true; }
    [[nodiscard]] std::string Name() const override { return "speech-dispatcher"; }

    [[nodiscard]] std::vector<VoiceInfo> Voices() override {
        std::lock_guard lock(mutex_);
        // Until Provide has run, the service is asked over the speaking connection with the mutex
        // held, so Speak waits for the answer.
        if (known_) return *known_;
        return JapaneseVoices(connection_);
    }
    void Provide(std::vector<VoiceInfo> voices) {
        std::lock_guard lock(mutex_);
        // A voice already set with SetVoice stays. The first one is only recorded as current;
        // nothing is sent to the service.
        if (voice_.empty() && !voices.empty()) voice_ = voices.front().id;
        known_ = std::move(voices);
    }

    [[nodiscard]] std::string CurrentVoice() const override { return voice_; }
    bool SetVoice(const std::string& id) override {
        std::lock_guard lock(mutex_);
        if (spd_set_synthesis_voice(connection_, id.c_str()) != 0) return false;
        voice_ = id;
        return true;
    }
    // The service counts both from -100 to 100.
    bool SetRate(int rate) override {
        if (rate < -10 || rate > 10) return false;
        std::lock_guard lock(mutex_);
        // A rate of 3 is sent as 30.
        if (spd_set_voice_rate(connection_, rate * 10) != 0) return false;
        rate_ = rate;
        return true;
    }
    bool SetVolume(int volume) override {
        if (volume < 0 || volume > 100) return false;
        std::lock_guard lock(mutex_);
        // Maps 0..100 onto -100..100: 75 is sent as 50, and 50 as 0.
        if (spd_set_volume(connection_, volume * 2 - 100) != 0) return false;
        volume_ = volume;
        return true;
    }
    [[nodiscard]] int Rate() const override { return rate_; }
    [[nodiscard]] int Volume() const override { return volume_; }
    // The service chooses its own audio format.
    [[nodiscard]] std::optional<AudioFormat> OutputFormat() const override { return std::nullopt; }
    bool SetOutputFormat(const AudioFormat&) override { return false; }
    void Speak(std::string_view text) override {
        std::lock_guard lock(mutex_);
        // New text replaces what is being said, and empty text only silences. The text is copied
        // below because a string_view need not end in a zero byte.
        spd_cancel(connection_);
        // The screen reader speaks at this priority too: the server then says one after the
        // other instead of one cancelling the other.
        if (!text.empty()) spd_say(connection_, SPD_MESSAGE, std::string(text).c_str());
    }
    [[nodiscard]] std::string Reading(std::string_view text) override { return std::string(text); }

private:
    std::mutex mutex_;
    SPDConnection* connection_;
    std::string voice_;
    std::optional<std::vector<VoiceInfo>> known_;
    int rate_ = 0;
    int volume_ = 100;
};

}  // namespace

std::unique_ptr<ISpeechEngine> OpenSpeechdEngine() {
    SPDConnection* connection = Connect("main");
    if (connection == nullptr) return nullptr;
    return std::make_unique<CSpeechdEngine>(connection);
}

std::optional<std::vector<VoiceInfo>> ListSpeechdJapaneseVoices() {
    SPDConnection* connection = Connect("voices");
    if (connection == nullptr) return std::nullopt;
    std::vector<VoiceInfo> voices = JapaneseVoices(connection);
    spd_close(connection);
    return voices;
}

bool ProvideSpeechdVoices(ISpeechEngine& engine, std::vector<VoiceInfo> voices) {
    auto* service = dynamic_cast<CSpeechdEngine*>(&engine);
    if (service == nullptr) return false;
    service->Provide(std::move(voices));
    return true;
}

}  // namespace tonkura
