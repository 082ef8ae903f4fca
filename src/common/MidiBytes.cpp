/*
 * Converts tempos, numbers and time signatures between the forms MIDI files use, and examines
 * names and the leading bytes of song data; no state is kept.
 */
#include "common/MidiBytes.h"

#include <cstring>

#include "common/GeneralErrors.h"

namespace tonkura {

uint32_t BpmFromTempo(uint32_t microsecondsPerQuarter) {
    if (microsecondsPerQuarter < 1000) {
        ReportGeneral(kGeneBpmConversion);
        return 0;
    }
    // Both divisions drop fractions: 461538 gives 461, then 130. The guard above keeps the divisor
    // at 1 or more.
    return 60000 / (microsecondsPerQuarter / 1000);
}

uint32_t TempoFromBpm(uint32_t bpm) {
    if (bpm == 0) {
        ReportGeneral(kGeneTempoConversion);
        return 0;
    }
    return (60000 / bpm) * 1000;
}

size_t AppendVariableLength(std::vector<uint8_t>& out, uint32_t value) {
    value &= kMaxVariableLength;
    size_t count = 1;
    // Counts the 7-bit groups beyond the first: 200 needs two and is written as 0x81 0x48.
    for (uint32_t rest = value >> 7; rest != 0; rest >>= 7) ++count;
    for (size_t i = count; i-- > 0;) {
        const auto group = static_cast<uint8_t>((value >> (7 * i)) & 0x7F);
        out.push_back(i == 0 ? group : static_cast<uint8_t>(group | 0x80));
    }
    return count;
}

std::array<uint8_t, 4> TimeSignatureBytes(uint32_t code) {
    const uint32_t numerator = (code >> 8) & 0xFF;
    uint32_t denominator = code & 0xFF;
    uint8_t log2 = 0;
    // A denominator of 8 gives 3; 0 and 1 both give 0.
    while (denominator > 1) {
        denominator >>= 1;
        ++log2;
    }
    return {static_cast<uint8_t>(numerator), log2, 18, 8};
}

bool IsPortBName(std::string_view name) {
    for (std::string_view mark : {"SC88B", "88B", "SC-88 B", "SC-88B"}) {
        if (name.find(mark) != std::string_view::npos) return true;
    }
    return false;
}

bool RemovePrefix128(std::vector<uint8_t>& data, std::string_view tag) {
    if (!tag.empty()) {
        // The size test comes first so that memcmp stays inside the data.
        if (data.size() < 128 + tag.size() || std::memcmp(data.data() + 128, tag.data(), tag.size()) != 0) {
            return false;
        }
    } else if (data.size() < 128) {
        return false;
    }
    data.erase(data.begin(), data.begin() + 128);
    return true;
}

}  // namespace tonkura
