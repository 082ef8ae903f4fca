#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Report.h"
#include "speech/AudioFormat.h"
#include "speech/ISpeechEngine.h"

namespace tonkura {

// Codes of the speech front ("SPCH"); the messages name the class and operation that failed.
enum SpeechErrorCode : uint32_t {
    kSpchNoEngine = 0x0A000001,
    kSpchValueRefused = 0x0A000002,
    kSpchServiceNotRunning = 0x0A000003,
    kSpchServiceWithoutJapanese = 0x0A000004,
};
[[nodiscard]] Report SpeechReport(uint32_t code);

// Everything the program says goes through here: the voice list, the output-format list,
// rate and volume, and purge-and-speak. Without a usable engine it stays silent after one
// report, and every operation still works.
class CSpeechCommon {
public:
    // A missing or unavailable engine is replaced by the null engine (with one report).
    explicit CSpeechCommon(std::unique_ptr<ISpeechEngine> engine);
    // Another engine speaks from now on (silenced first), its voice list read anew; the old
    // one comes back, silent, to be kept or closed. An unusable engine is refused (and
    // handed back) without a report: the caller says why.
    [[nodiscard]] std::unique_ptr<ISpeechEngine> SwapEngine(std::unique_ptr<ISpeechEngine> engine);
    // Reads the engine's voice list again (an engine that learnt its voices after it began to
    // speak); what is being said goes on unless the current voice changes.
    void ReadVoices() { ReadEngine(); }

    [[nodiscard]] ISpeechEngine& Engine() { return *engine_; }
    [[nodiscard]] const std::vector<VoiceInfo>& Voices() const { return voices_; }
    [[nodiscard]] const std::array<OutputFormatItem, 36>& Formats() const { return OutputFormats(); }
    // The selected items; nothing when none is selected.
    [[nodiscard]] std::optional<size_t> SelectedVoice() const { return selectedVoice_; }
    [[nodiscard]] std::optional<size_t> SelectedFormat() const { return selectedFormat_; }

    // Stops what is being spoken and speaks the text; "" only silences.
    void Speak(std::string_view text);
    // Makes the voice at this index of the list current (purging speech when it changes).
    void SelectVoice(size_t index);
    // Gives the output the format at this index of the list; a refused format is ignored.
    void ApplyOutputFormat(size_t index);
    // Passes the value to the engine; a refused value reports SPCH 0x0A000002.
    void ChangeRate(int rate);
    void ChangeVolume(int volume);

private:
    void ReadEngine();

    std::unique_ptr<ISpeechEngine> engine_;
    std::vector<VoiceInfo> voices_;
    std::optional<size_t> selectedVoice_;
    std::optional<size_t> selectedFormat_;
};

}  // namespace tonkura
