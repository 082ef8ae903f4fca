// The voice's half of Backends.h, apart from the synth's so each module links only its own.
#include "Backends.h"

#include "alsa/AlsaBackends.h"
#include "espeak/CEspeakEngine.h"
#include "espeak/CMecabReader.h"
#include "speechd/CSpeechdEngine.h"
#include "speech/CSpeechCommon.h"

namespace tonkura {

std::unique_ptr<IAudioOut> OpenAudioOutput() { return OpenAlsaPcm("default"); }

std::vector<std::string> SpeechEngineNames() { return {"espeak-ng", "speech-dispatcher"}; }

std::unique_ptr<ISpeechEngine> CreateSpeechEngine(const std::string& name, std::unique_ptr<IAudioOut> audio) {
    std::unique_ptr<ISpeechEngine> engine;
    const bool service = name == "speech-dispatcher" || name == "speechd";
    if (service) {
        engine = OpenSpeechdEngine();
        // Without the service the built-in voice still speaks; the user hears why it changed.
        if (!engine) ReportError(SpeechReport(kSpchServiceNotRunning));
    }
    if (!engine && (service || name.empty() || name == "espeak-ng")) {
        if (!audio) audio = OpenAudioOutput();
        if (audio) engine = CEspeakEngine::Create(std::move(audio), CMecabReader::Create());
    }
    if (!engine) engine = std::make_unique<CNullSpeechEngine>();
    return engine;
}

Result<std::unique_ptr<ISpeechEngine>> OpenSpeechService() {
    std::unique_ptr<ISpeechEngine> engine = OpenSpeechdEngine();
    if (!engine) return Status::Failed(SpeechReport(kSpchServiceNotRunning));
    ProvideSpeechdVoices(*engine, {});
    return engine;
}

Result<std::vector<VoiceInfo>> ListSpeechServiceVoices() {
    std::optional<std::vector<VoiceInfo>> voices = ListSpeechdJapaneseVoices();
    if (!voices) return Status::Failed(SpeechReport(kSpchServiceNotRunning));
    if (voices->empty()) return Status::Failed(SpeechReport(kSpchServiceWithoutJapanese));
    return std::move(*voices);
}

bool ProvideSpeechServiceVoices(ISpeechEngine& engine, std::vector<VoiceInfo> voices) {
    return ProvideSpeechdVoices(engine, std::move(voices));
}

std::unique_ptr<IMixer> OpenMixer() {
    auto mixer = OpenAlsaMixer();
    if (mixer) return mixer;
    // Without any sound card there are no controls to be silent, so nothing to check; the
    // missing sound device has been said at start-up already.
    if (!AnySoundCard()) return nullptr;
    return std::make_unique<CNullMixer>();
}

}  // namespace tonkura
