#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/Status.h"

namespace tonkura {

// Writes interleaved 8- or 16-bit PCM as a RIFF WAVE file, replacing the file atomically.
// 8-bit samples are unsigned as the format wants; give them as 16-bit and they are narrowed.
[[nodiscard]] Status WriteWavFile(const std::string& path, std::span<const int16_t> samples, uint32_t sampleRate,
                                  uint16_t channels, uint16_t bitsPerSample = 16);

}  // namespace tonkura
