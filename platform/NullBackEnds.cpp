/*
 * Stands in for back ends that are not there, so callers can call through a table without testing
 * its entries for null. Each table is a constant filled with small functions that keep no state.
 * They answer with an empty list, a null pointer, a failed status or a plain value, whichever the
 * caller of that entry has to handle anyway. The accessors at the end hand out references to these
 * constants.
 */
#include "BackEndTables.h"

#include "analysis/AnalysisErrors.h"
#include "player/CMidiOut.h"
#include "speech/CSpeechCommon.h"
#include "speech/ReadingText.h"

namespace tonkura {
namespace {

class CNoMidiOutputs final : public IMidiOutProvider {
public:
    [[nodiscard]] std::vector<std::string> OutputNames() override { return {}; }
    [[nodiscard]] std::unique_ptr<IMidiOut> Open(const std::string&) override { return nullptr; }
};

// A renderer object exists even here, so the failure shows up in Render and not when the renderer
// is created.
class CNoOfflineRenderer final : public IOfflineRenderer {
public:
    [[nodiscard]] Result<OfflineAudio> Render(const PlaySong&) override {
        return Status::Failed(AnalysisReport(kAnalysisRenderFailed));
    }
};

// The entries are matched to the fields of SynthBackEnds by position, so a field added or moved
// there has to be added or moved here.
const SynthBackEnds kNullSynth{
    kBackEndTableVersion,
    [](const std::string&) -> std::unique_ptr<IMidiOutProvider> { return std::make_unique<CNoMidiOutputs>(); },
    [](const PlaySong&, const std::string&, uint32_t, double) -> Result<RenderedAudio> {
        return Status::Failed(MidiDeviceReport(kMdctOpenFailed));
    },
    [](const std::string&, uint32_t) -> std::unique_ptr<IOfflineRenderer> {
        return std::make_unique<CNoOfflineRenderer>();
    },
};

// The general engine factory gives a null engine object, but the built-in voice factory gives a
// null pointer, so callers of the latter must test it. Readings are still made from the text, and
// waiting returns true at once because nothing is being spoken.
const VoiceBackEnds kNullVoice{
    kBackEndTableVersion,
    []() -> std::unique_ptr<IAudioOut> { return nullptr; },
    [](const std::string&, std::unique_ptr<IAudioOut>) -> std::unique_ptr<ISpeechEngine> {
        return std::make_unique<CNullSpeechEngine>();
    },
    []() -> Result<std::unique_ptr<ISpeechEngine>> { return Status::Failed(SpeechReport(kSpchServiceNotRunning)); },
    []() -> Result<std::vector<VoiceInfo>> { return Status::Failed(SpeechReport(kSpchServiceNotRunning)); },
    [](ISpeechEngine&, std::vector<VoiceInfo>) { return false; },
    []() -> std::unique_ptr<IMixer> { return nullptr; },
    [](std::unique_ptr<IAudioOut>, bool) -> std::unique_ptr<ISpeechEngine> { return nullptr; },
    [](std::string_view text) { return MakeReading(text, nullptr); },
    [](ISpeechEngine&, std::string_view) { return std::vector<int16_t>(); },
    [](ISpeechEngine&, std::chrono::milliseconds) { return true; },
};

// No display is available, and running the window anyway returns 1 at once.
const WindowBackEnd kNullWindow{
    kBackEndTableVersion,
    [] { return false; },
    [](const std::string&, const std::string&) { return 1; },
};

}  // namespace

const SynthBackEnds& NullSynthBackEnds() { return kNullSynth; }
const VoiceBackEnds& NullVoiceBackEnds() { return kNullVoice; }
const WindowBackEnd& NullWindowBackEnd() { return kNullWindow; }

}  // namespace tonkura
