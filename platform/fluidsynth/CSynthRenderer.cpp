/*
 * Renders songs through one synth made on first use and kept for later songs, handing the samples
 * on without copying them.
 */
#include "fluidsynth/CSynthRenderer.h"

#include "analysis/AnalysisErrors.h"
#include "fluidsynth/FluidSynthBackend.h"

namespace tonkura {

CSynthRenderer::CSynthRenderer(std::string soundfont, uint32_t sampleRate)
    : soundfont_(std::move(soundfont)), sampleRate_(sampleRate) {}

CSynthRenderer::~CSynthRenderer() = default;

Result<OfflineAudio> CSynthRenderer::Render(const PlaySong& song) {
    // A failed creation leaves this null, so the next render tries again.
    if (!synth_) synth_ = COfflineSynth::Create(soundfont_, sampleRate_);
    if (!synth_) return Status::Failed(AnalysisReport(kAnalysisRenderFailed));
    RenderedAudio audio = synth_->Render(song, 0.5);
    return OfflineAudio{std::move(audio.samples), audio.sampleRate, audio.channels};
}

}  // namespace tonkura
