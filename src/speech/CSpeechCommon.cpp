/*
 * Stands between the program and a speech engine, keeping the lists and selections that belong to
 * the engine in use. ReadEngine rebuilds them whenever an engine is taken on. engine_ is never
 * null after construction: an engine that is absent or unavailable is replaced by a
 * CNullSpeechEngine, and SwapEngine refuses such a one.
 */
#include "speech/CSpeechCommon.h"

namespace tonkura {

Report SpeechReport(uint32_t code) {
    switch (code) {
        case kSpchValueRefused:
            return Report{"SPCH", code, "CSpeechCommon::ChangeVolume"};
        case kSpchServiceNotRunning:
            return Report{"SPCH", code, "speech-dispatcherが動いていないので、内蔵の音声で読み上げます。"};
        case kSpchServiceWithoutJapanese:
            return Report{"SPCH", code, "speech-dispatcherに日本語の音声がないので、内蔵の音声で読み上げます。"};
        default:
            return Report{"SPCH", code, "CSpeechCommon::ErrorMsg"};
    }
}

CSpeechCommon::CSpeechCommon(std::unique_ptr<ISpeechEngine> engine) : engine_(std::move(engine)) {
    if (!engine_ || !engine_->IsAvailable()) {
        ReportError(SpeechReport(kSpchNoEngine));
        engine_ = std::make_unique<CNullSpeechEngine>();
        return;
    }
    ReadEngine();
    if (voices_.empty()) ReportError(SpeechReport(kSpchNoEngine));
}

// The caller gets back the engine not in use: the old one after a swap, or its own when that was
// refused.
std::unique_ptr<ISpeechEngine> CSpeechCommon::SwapEngine(std::unique_ptr<ISpeechEngine> engine) {
    if (!engine || !engine->IsAvailable()) return engine;
    engine_->Speak("");
    std::swap(engine_, engine);
    ReadEngine();
    return engine;
}

void CSpeechCommon::ReadEngine() {
    selectedFormat_.reset();
    selectedVoice_.reset();
    if (const auto format = engine_->OutputFormat()) {
        // Values 4..39 become list indexes 0..35; a format outside the list leaves nothing
        // selected.
        if (const auto value = ValueOfFormat(*format)) selectedFormat_ = static_cast<size_t>(*value - 4);
    } else {
        selectedFormat_ = 0;
    }
    voices_ = engine_->Voices();
    if (!voices_.empty()) {
        // The engine's own current voice is where the list starts.
        selectedVoice_ = 0;
        for (size_t i = 0; i < voices_.size(); ++i) {
            // If no id matches, the first voice stays selected and the call below sets it in the
            // engine.
            if (voices_[i].id == engine_->CurrentVoice()) selectedVoice_ = i;
        }
        SelectVoice(*selectedVoice_);
    }
}

void CSpeechCommon::Speak(std::string_view text) { engine_->Speak(text); }

void CSpeechCommon::SelectVoice(size_t index) {
    if (index >= voices_.size()) return;
    selectedVoice_ = index;
    // The selection is recorded before this return, so it is right even when the engine needs no
    // change.
    if (voices_[index].id == engine_->CurrentVoice()) return;
    engine_->Speak("");
    engine_->SetVoice(voices_[index].id);
}

void CSpeechCommon::ApplyOutputFormat(size_t index) {
    if (index >= OutputFormats().size()) return;
    selectedFormat_ = index;
    (void)engine_->SetOutputFormat(OutputFormats()[index].format);
}

void CSpeechCommon::ChangeRate(int rate) {
    if (!engine_->SetRate(rate)) ReportError(SpeechReport(kSpchValueRefused));
}

void CSpeechCommon::ChangeVolume(int volume) {
    if (!engine_->SetVolume(volume)) ReportError(SpeechReport(kSpchValueRefused));
}

}  // namespace tonkura
