#include "Backends.h"

#include "alsa/AlsaBackends.h"
#include "espeak/CEspeakEngine.h"
#include "espeak/CMecabReader.h"
#include "fluidsynth/FluidSynthBackend.h"
#include "speechd/CSpeechdEngine.h"
#include "speech/CSpeechCommon.h"

namespace tonkura {

CMidiOutputs::CMidiOutputs(std::string soundfont) {
    // The synth's audio driver goes through the same sound library; its complaints about a
    // missing card reach the user once, in words, not as lines on the terminal.
    QuietAlsa();
    providers_.push_back(std::make_unique<CFluidSynthProvider>(soundfont.empty() ? kDefaultSoundfont : soundfont));
    providers_.push_back(std::make_unique<CAlsaSeqProvider>());
}

CMidiOutputs::~CMidiOutputs() = default;

std::vector<std::string> CMidiOutputs::OutputNames() {
    std::vector<std::string> names;
    for (auto& provider : providers_) {
        for (auto& name : provider->OutputNames()) names.push_back(std::move(name));
    }
    return names;
}

std::unique_ptr<IMidiOut> CMidiOutputs::Open(const std::string& name) {
    for (auto& provider : providers_) {
        const auto names = provider->OutputNames();
        if (names.empty()) continue;
        if (name.empty()) {
            // The default is the first output that opens: the synth without a sound device
            // gives way to the sequencer's ports.
            if (auto port = provider->Open(names.front())) return port;
            continue;
        }
        for (const auto& candidate : names) {
            if (candidate == name || candidate.find(name) != std::string::npos) return provider->Open(candidate);
        }
    }
    return nullptr;
}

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
