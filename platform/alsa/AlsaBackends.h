#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "player/IMidiOut.h"
#include "speech/CMixerUty.h"
#include "speech/IAudioOut.h"

namespace tonkura {

// Keeps the library's own messages off stderr: failures are reported in words instead.
void QuietAlsa();

// PCM output on an ALSA device ("default" goes wherever the system routes sound). Nothing
// when the device cannot be opened.
[[nodiscard]] std::unique_ptr<IAudioOut> OpenAlsaPcm(const std::string& device = "default");

// The ports of the ALSA sequencer that accept MIDI, by "client:port name". Events are
// scheduled on a sequencer queue at their time. No ports when there is no sequencer.
class CAlsaSeqProvider final : public IMidiOutProvider {
public:
    [[nodiscard]] std::vector<std::string> OutputNames() override;
    [[nodiscard]] std::unique_ptr<IMidiOut> Open(const std::string& name) override;
};

// True when the machine has at least one sound card.
[[nodiscard]] bool AnySoundCard();
// The simple mixer of the default card: Master and PCM; the MIDI line is asked of the
// given function (the synth's own gain), or missing. Nothing when there is no mixer.
[[nodiscard]] std::unique_ptr<IMixer> OpenAlsaMixer(std::function<std::optional<int>()> midiVolume = {});

}  // namespace tonkura
