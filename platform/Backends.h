#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Status.h"
#include "player/CMidiOut.h"
#include "player/IMidiOut.h"
#include "speech/CMixerUty.h"
#include "speech/IAudioOut.h"
#include "speech/ISpeechEngine.h"

namespace tonkura {

// Every MIDI output of this machine: the embedded synth first (the default), then the
// sequencer's ports.
class CMidiOutputs final : public IMidiOutProvider {
public:
    explicit CMidiOutputs(std::string soundfont = {});
    ~CMidiOutputs() override;
    [[nodiscard]] std::vector<std::string> OutputNames() override;
    [[nodiscard]] std::unique_ptr<IMidiOut> Open(const std::string& name) override;
    [[nodiscard]] std::unique_ptr<IMidiOut> OpenEarlyAnswer(const std::string& name,
                                                           const std::function<void()>& deviceAnswered) override;

private:
    std::vector<std::unique_ptr<IMidiOutProvider>> providers_;
};

// The audio output for speech and beeps; nothing when there is no sound device.
[[nodiscard]] std::unique_ptr<IAudioOut> OpenAudioOutput();

// The engine of that name ("espeak-ng", the default, or "speech-dispatcher") speaking on
// the audio output; the null engine (and no report: the speech front says it once) when it
// cannot start or there is nowhere to speak. A speech service that does not answer is
// reported and the built-in voice speaks instead.
[[nodiscard]] std::unique_ptr<ISpeechEngine> CreateSpeechEngine(const std::string& name = {},
                                                                 std::unique_ptr<IAudioOut> audio = nullptr);
[[nodiscard]] std::vector<std::string> SpeechEngineNames();
// The speech service as the voice beside a screen reader, connected at once and speaking
// Japanese by the service's own choice of voice; SPCH 0x0A000003 when it does not answer.
// Never starts it. Its voice list is empty until ProvideSpeechServiceVoices.
[[nodiscard]] Result<std::unique_ptr<ISpeechEngine>> OpenSpeechService();
// The service's Japanese voices, or why there are none: it does not answer (SPCH 0x0A000003)
// or has no Japanese voice (SPCH 0x0A000004). Takes seconds: never on the window thread.
[[nodiscard]] Result<std::vector<VoiceInfo>> ListSpeechServiceVoices();
// Hands the list to an engine from OpenSpeechService; false for other engines.
bool ProvideSpeechServiceVoices(ISpeechEngine& engine, std::vector<VoiceInfo> voices);

// The system mixer; nothing without a sound card (no check); the null mixer when the
// card's mixer cannot be opened.
[[nodiscard]] std::unique_ptr<IMixer> OpenMixer();

}  // namespace tonkura
