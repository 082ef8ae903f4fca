#pragma once

#include <cstdint>
#include <vector>

#include "common/Status.h"
#include "player/PlaySong.h"

namespace tonkura {

// Interleaved 16-bit PCM of a rendered song.
struct OfflineAudio {
    std::vector<int16_t> samples;
    uint32_t sampleRate = 44100;
    uint16_t channels = 2;
};

// Renders a song offline, all of it from its first tick, faster than real time. The
// measurement of levels stays free of any synth; the program gives it the embedded one.
class IOfflineRenderer {
public:
    virtual ~IOfflineRenderer() = default;
    [[nodiscard]] virtual Result<OfflineAudio> Render(const PlaySong& song) = 0;
};

}  // namespace tonkura
