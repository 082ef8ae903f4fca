#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tonkura {

// Small encoders shared by the MIDI writer and the arrangement engine.

// Beats per minute of a tempo in microseconds per quarter note: 60000 / (us / 1000).
// Below 1,000 reports GENE 0x1000012 and gives 0.
[[nodiscard]] uint32_t BpmFromTempo(uint32_t microsecondsPerQuarter);
// Microseconds per quarter note of a tempo: (60000 / bpm) * 1000. A bpm of 0 reports
// GENE 0x1000013 and gives 0.
[[nodiscard]] uint32_t TempoFromBpm(uint32_t bpm);

// Appends a MIDI variable-length number (7 bits a byte, high bit on all but the last).
// Numbers up to 0x0FFFFFFF take one to four bytes; returns the number of bytes written.
size_t AppendVariableLength(std::vector<uint8_t>& out, uint32_t value);
inline constexpr uint32_t kMaxVariableLength = 0x0FFFFFFF;

// The four data bytes of a time-signature meta event for numerator * 256 + denominator:
// numerator, log2 of the denominator, 18 clocks a click, 8 thirty-seconds a quarter.
[[nodiscard]] std::array<uint8_t, 4> TimeSignatureBytes(uint32_t code);

// True for the names the second port of a two-port GS module goes by.
[[nodiscard]] bool IsPortBName(std::string_view name);

// Drops a 128-byte prefix (as Macintosh files carry) when no tag is given or the four
// bytes at offset 128 equal the tag. Returns whether it was dropped.
bool RemovePrefix128(std::vector<uint8_t>& data, std::string_view tag);

}  // namespace tonkura
