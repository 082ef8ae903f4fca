#pragma once

#include <memory>
#include <string>

#include "analysis/IOfflineRenderer.h"

namespace tonkura {

class COfflineSynth;

// Levels compare as well at this rate as at 44.1 kHz, in half the time.
inline constexpr uint32_t kReportSampleRate = 22050;

// The embedded synth as the measurement's offline renderer: each song whole, with a short
// release after it, at the rate given (a low rate is enough to compare levels). The
// soundfont is read once, at the first render; one renderer serves one thread.
class CSynthRenderer final : public IOfflineRenderer {
public:
    CSynthRenderer(std::string soundfont, uint32_t sampleRate);
    ~CSynthRenderer() override;
    CSynthRenderer(const CSynthRenderer&) = delete;
    CSynthRenderer& operator=(const CSynthRenderer&) = delete;
    [[nodiscard]] Result<OfflineAudio> Render(const PlaySong& song) override;

private:
    std::string soundfont_;
    uint32_t sampleRate_;
    std::unique_ptr<COfflineSynth> synth_;
};

}  // namespace tonkura
