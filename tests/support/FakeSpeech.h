#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "speech/CMixerUty.h"
#include "speech/ISpeechEngine.h"
#include "speech/ITimerQueue.h"

namespace tonkura::test {

// A speech engine that keeps what it was asked.
class CRecordingSpeechEngine final : public ISpeechEngine {
public:
    std::vector<VoiceInfo> voices{{"ja", "日本語 標準"}, {"ja+f1", "日本語 女性 f1"}};
    std::optional<AudioFormat> format = AudioFormat{22050, 1, 16};
    std::vector<std::string> spoken;
    std::vector<std::string> voiceChanges;
    std::string voice = "ja";
    int rate = 0;
    int volume = 100;

    [[nodiscard]] bool IsAvailable() const override { return true; }
    [[nodiscard]] std::string Name() const override { return "recording"; }
    [[nodiscard]] std::vector<VoiceInfo> Voices() override { return voices; }
    [[nodiscard]] std::string CurrentVoice() const override { return voice; }
    // Any id is accepted, even one that is not in voices, and repeated ids are logged again.
    bool SetVoice(const std::string& id) override {
        voice = id;
        voiceChanges.push_back(id);
        return true;
    }
    bool SetRate(int value) override {
        // An out-of-range rate is refused and the previous one stays: 11 returns false, 10 is
        // stored.
        if (value < -10 || value > 10) return false;
        rate = value;
        return true;
    }
    bool SetVolume(int value) override {
        if (value < 0 || value > 100) return false;
        volume = value;
        return true;
    }
    [[nodiscard]] int Rate() const override { return rate; }
    [[nodiscard]] int Volume() const override { return volume; }
    [[nodiscard]] std::optional<AudioFormat> OutputFormat() const override { return format; }
    bool SetOutputFormat(const AudioFormat& value) override {
        format = value;
        return true;
    }
    void Speak(std::string_view text) override { spoken.emplace_back(text); }
    // Gives the text back unchanged and does not add it to spoken, so asking for a reading never
    // looks like speech.
    [[nodiscard]] std::string Reading(std::string_view text) override { return std::string(text); }
};

// Timers that fire only when the test says so.
class CManualTimerQueue final : public ITimerQueue {
public:
    bool failToStart = false;
    struct Pending {
        std::chrono::milliseconds delay;
        std::function<void()> action;
    };

    std::optional<TimerId> StartOneShot(std::chrono::milliseconds delay, std::function<void()> action) override {
        // A refused start stores nothing and uses up no id.
        if (failToStart) return std::nullopt;
        pending_[next_] = {delay, std::move(action)};
        return next_++;
    }
    void Cancel(TimerId id) override { pending_.erase(id); }
    void CancelAll() override { pending_.clear(); }

    // The map is ordered by id and ids only grow, so the delays come out in the order the timers
    // were started.
    [[nodiscard]] std::vector<std::chrono::milliseconds> Delays() const {
        std::vector<std::chrono::milliseconds> delays;
        for (const auto& [id, entry] : pending_) delays.push_back(entry.delay);
        return delays;
    }
    void FireAll() {
        // The entries are moved out first because an action may start or cancel timers, which
        // would otherwise change the map during the loop. A timer started by an action waits for
        // the next FireAll, and cancelling one already taken out here does not stop it.
        auto firing = std::move(pending_);
        // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
        pending_.clear();
        for (auto& [id, entry] : firing) entry.action();
    }

private:
    std::map<TimerId, Pending> pending_;
    TimerId next_ = 1;
};

// A mixer whose controls the test sets; a control left unset is missing.
class CFakeMixer final : public IMixer {
public:
    bool open = true;
    // Looked up without regard to open, so a test that closes the mixer can still leave values
    // here.
    std::map<MixerLine, int> volumes;
    std::map<MixerLine, bool> mutes;

    [[nodiscard]] bool IsOpen() const override { return open; }
    [[nodiscard]] std::optional<int> Volume(MixerLine line) override {
        const auto it = volumes.find(line);
        return it == volumes.end() ? std::nullopt : std::optional<int>(it->second);
    }
    [[nodiscard]] std::optional<bool> Mute(MixerLine line) override {
        const auto it = mutes.find(line);
        return it == mutes.end() ? std::nullopt : std::optional<bool>(it->second);
    }
};

}  // namespace tonkura::test
