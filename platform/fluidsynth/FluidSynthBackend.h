#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Status.h"
#include "player/IMidiOut.h"
#include "player/PlaySong.h"

namespace tonkura {

// The system's General MIDI soundfont.
inline constexpr const char* kDefaultSoundfont = "/usr/share/sounds/sf2/default-GM.sf2";
inline constexpr const char* kSynthOutputName = "FluidSynth";

// The embedded synth as the default MIDI output, sounding through its own audio driver.
// Once it has failed to open (no sound device, no soundfont) it is no longer listed, so a
// machine without sound hears about it once.
class CFluidSynthProvider final : public IMidiOutProvider {
public:
    explicit CFluidSynthProvider(std::string soundfont = kDefaultSoundfont) : soundfont_(std::move(soundfont)) {}
    [[nodiscard]] std::vector<std::string> OutputNames() override;
    [[nodiscard]] std::unique_ptr<IMidiOut> Open(const std::string& name) override;

private:
    std::string soundfont_;
    bool failed_ = false;
};

// Interleaved stereo 16-bit PCM of a whole song, every event applied at its exact sample.
struct RenderedAudio {
    std::vector<int16_t> samples;
    uint32_t sampleRate = 44100;
    uint16_t channels = 2;
};

// Renders the song offline, faster than real time, with tailSeconds of release after the
// last event. A soundfont that cannot be loaded reports MDCT 0x07000001 and fails.
[[nodiscard]] Result<RenderedAudio> RenderOffline(const PlaySong& song, const std::string& soundfont,
                                                  uint32_t sampleRate = 44100, double tailSeconds = 1.0);

// Starts a synth with the soundfont and stops it again; true when it could (for timing).
[[nodiscard]] bool StartSynthOnce(const std::string& soundfont);

}  // namespace tonkura
