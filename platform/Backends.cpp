#include "Backends.h"

#include "alsa/AlsaBackends.h"
#include "fluidsynth/FluidSynthBackend.h"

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

std::unique_ptr<IMidiOut> CMidiOutputs::Open(const std::string& name) { return OpenEarlyAnswer(name, {}); }

std::unique_ptr<IMidiOut> CMidiOutputs::OpenEarlyAnswer(const std::string& name,
                                                        const std::function<void()>& deviceAnswered) {
    for (auto& provider : providers_) {
        const auto names = provider->OutputNames();
        if (names.empty()) continue;
        if (name.empty()) {
            // The default is the first output that opens: the synth without a sound device
            // gives way to the sequencer's ports.
            if (auto port = provider->OpenEarlyAnswer(names.front(), deviceAnswered)) return port;
            continue;
        }
        for (const auto& candidate : names) {
            if (candidate == name || candidate.find(name) != std::string::npos) return provider->OpenEarlyAnswer(candidate, deviceAnswered);
        }
    }
    return nullptr;
}

}  // namespace tonkura
