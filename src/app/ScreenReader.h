#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/IGuidePorts.h"
#include "common/Report.h"
#include "common/Status.h"

namespace tonkura {

// Whether a screen reader runs, as the desktop's accessibility bus tells it.
class IScreenReaderWatch {
public:
    virtual ~IScreenReaderWatch() = default;
    // Asks without waiting. `changed` runs on the window thread: once with the state at
    // start-up (false when nothing answers), then at every change.
    virtual void Start(std::function<void(bool running)> changed) = 0;
};

// Which engine speaks: the built-in voice or the speech service a screen reader speaks
// through. Automatic follows the screen reader.
enum class VoiceBackEnd : uint32_t { Automatic = 0, BuiltIn = 1, Service = 2 };

// Switches the engine behind the voice.
class IVoiceBackEnds {
public:
    virtual ~IVoiceBackEnds() = default;
    // Makes that back end (BuiltIn or Service) speak now; when it cannot (the service does not
    // answer) the voice stays as it was and the reason comes back. Whether the service has a
    // Japanese voice is known only later (its voice list takes seconds): `checked` then runs
    // on the window thread, with the reason when it has none (the built-in voice speaking
    // again by then), unless another Use came first.
    [[nodiscard]] virtual Status Use(VoiceBackEnd backEnd, std::function<void(Status)> checked) = 0;
};

// A key a screen reader keeps for itself, by the names of the key table.
struct ScreenReaderKey {
    uint32_t virtualKey = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    // A keypad key: the key of the same code on the main keyboard still reaches the program.
    bool keypad = false;
    std::string_view spokenName;
};
// The keys the screen reader takes in its default layouts that the program's table uses:
// Insert and Shift+Insert (its modifier) and keypad Enter (which arrives as Enter).
[[nodiscard]] const std::vector<ScreenReaderKey>& KeysTakenByScreenReader();
// The sentence said once when a screen reader runs: for each command bound to a taken key,
// the other keys of the live table that run it. Empty when no taken key is bound.
[[nodiscard]] std::string ScreenReaderStartUpSentence(const std::vector<ShortcutEntry>& shortcuts);

// The voice beside a screen reader. While a screen reader runs it speaks through the
// speech service the screen reader uses, so the two take turns as one voice; otherwise
// through the built-in voice, unless the user chose a back end in the voice list (its last
// item names the other back end). Until the first answer about the screen reader comes,
// what is said waits and is then said as one text (the greeting once, in the voice that stays).
class CScreenReaderVoice final : public ISpeechOutput {
public:
    struct Hooks {
        // The start-up sentence (said once, after what waits, when a screen reader runs).
        std::function<std::string()> startUpSentence;
        // The voice list changed with the back end: the window refreshes its list.
        std::function<void()> voicesChanged;
        // The user chose a back end in the voice list.
        std::function<void(VoiceBackEnd)> choiceMade;
        // How the answer to the screen reader is said (the controller's way, so the box shows
        // it and the re-read key repeats it); empty: straight to the voice.
        std::function<void(const std::string&)> say;
    };
    CScreenReaderVoice(ISpeechOutput& voice, IVoiceBackEnds& backEnds, Hooks hooks);

    // The user's stored choice, applied at the next answer about the screen reader.
    void SetChoice(VoiceBackEnd choice) { choice_ = choice; }
    [[nodiscard]] VoiceBackEnd Choice() const { return choice_; }
    [[nodiscard]] VoiceBackEnd Current() const { return current_; }
    // Window thread: an answer from the watch.
    void OnScreenReader(bool running);
    // What is said also waits, from Hold to Release, for a start-up step whose outcome
    // belongs with the greeting (the synth's device): said apart, it would cut the greeting off.
    void Hold() { held_ = true; }
    void Release();

    void Speak(std::string_view text) override;
    [[nodiscard]] std::vector<std::string> VoiceNames() const override;
    [[nodiscard]] std::optional<size_t> SelectedVoice() const override { return voice_.SelectedVoice(); }
    void SelectVoice(size_t index) override;
    [[nodiscard]] std::vector<std::string> FormatNames() const override { return voice_.FormatNames(); }
    [[nodiscard]] std::optional<size_t> SelectedFormat() const override { return voice_.SelectedFormat(); }
    void SelectFormat(size_t index) override { voice_.SelectFormat(index); }
    [[nodiscard]] int Rate() const override { return voice_.Rate(); }
    [[nodiscard]] int Volume() const override { return voice_.Volume(); }
    void SetRate(int rate) override;
    void SetVolume(int volume) override;

private:
    // Switches when needed; the reason a switch failed, once per program run.
    std::optional<Report> SwitchTo(VoiceBackEnd wanted);
    void OnChecked(const Status& checked);
    void Say(const std::string& text);
    // Says what waits as one text.
    void SayWaiting();

    ISpeechOutput& voice_;
    IVoiceBackEnds& backEnds_;
    Hooks hooks_;
    VoiceBackEnd choice_ = VoiceBackEnd::Automatic;
    VoiceBackEnd current_ = VoiceBackEnd::BuiltIn;
    bool answered_ = false;
    bool held_ = false;
    bool running_ = false;
    bool startUpSaid_ = false;
    bool failureSaid_ = false;
    std::optional<std::string> waiting_;
    std::optional<int> rate_;
    std::optional<int> volume_;
};

}  // namespace tonkura
