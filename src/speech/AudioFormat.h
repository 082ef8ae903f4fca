#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tonkura {

// Plain PCM: sample rate, channel count and sample size.
struct AudioFormat {
    uint32_t sampleRate = 22050;
    uint16_t channels = 1;
    uint16_t bitsPerSample = 16;

    [[nodiscard]] uint32_t BytesPerFrame() const { return channels * (bitsPerSample / 8u); }
    bool operator==(const AudioFormat&) const = default;
};

// One item of the output-format list: its text and its stream-format value.
struct OutputFormatItem {
    std::string text;
    int value = 0;
    AudioFormat format;
};

// The 36 output formats, 8 kHz 8-bit mono first, 48 kHz 16-bit stereo last; value 4 to 39.
[[nodiscard]] const std::array<OutputFormatItem, 36>& OutputFormats();
// The format of a stream-format value 4..39; nothing for other values.
[[nodiscard]] std::optional<AudioFormat> FormatOfValue(int value);
// The stream-format value of a format; nothing when it is not in the list.
[[nodiscard]] std::optional<int> ValueOfFormat(const AudioFormat& format);

}  // namespace tonkura
