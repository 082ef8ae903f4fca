/*
 * Builds the list of output formats by crossing nine sample rates with four sample layouts, and
 * converts between a format and its number. A number is the list position plus 4, which lets
 * FormatOfValue index directly while ValueOfFormat searches.
 */
#include "speech/AudioFormat.h"

namespace tonkura {
namespace {

struct RateRow {
    const char* label;
    uint32_t rate;
};
constexpr RateRow kRates[9] = {{"8kHz", 8000},   {"11kHz", 11025}, {"12kHz", 12000},
                               {"16kHz", 16000}, {"22kHz", 22050}, {"24kHz", 24000},
                               {"32kHz", 32000}, {"44kHz", 44100}, {"48kHz", 48000}};
// BuildFormats derives channels and sample size from the column number, so this order must stay:
// odd columns are stereo, the last two 16 bit.
constexpr const char* kColumns[4] = {"8 Bit Mono", "8 Bit Stereo", "16 Bit Mono", "16 Bit Stereo"};

std::array<OutputFormatItem, 36> BuildFormats() {
    std::array<OutputFormatItem, 36> items;
    for (size_t row = 0; row < 9; ++row) {
        for (size_t column = 0; column < 4; ++column) {
            OutputFormatItem& item = items[row * 4 + column];
            item.text = std::string(kRates[row].label) + " " + kColumns[column];
            // For example, 22kHz (row 4) in 16 Bit Mono (column 2) is 4 + 16 + 2 = 22.
            item.value = static_cast<int>(4 + row * 4 + column);
            item.format.sampleRate = kRates[row].rate;
            item.format.channels = (column & 1) != 0 ? 2 : 1;
            item.format.bitsPerSample = column >= 2 ? 16 : 8;
        }
    }
    return items;
}

}  // namespace

const std::array<OutputFormatItem, 36>& OutputFormats() {
    static const std::array<OutputFormatItem, 36> items = BuildFormats();
    return items;
}

std::optional<AudioFormat> FormatOfValue(int value) {
    if (value < 4 || value > 39) return std::nullopt;
    return OutputFormats()[static_cast<size_t>(value - 4)].format;
}

std::optional<int> ValueOfFormat(const AudioFormat& format) {
    for (const OutputFormatItem& item : OutputFormats()) {
        if (item.format == format) return item.value;
    }
    return std::nullopt;
}

}  // namespace tonkura
