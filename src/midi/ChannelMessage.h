#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "midi/CMidiEvent.h"

namespace tonkura {

// The wire bytes of a channel event, built from the fields the reader and the edits fill:
// the note number and the bend's low byte in data1, velocity in velocity, the controller
// number in subKind, program, pressure, controller value and the bend's high byte in value.
// Data bytes are clamped to 0..127. Returns the byte count (2 or 3), or 0 for an event
// that is no channel message or has no channel 0..15.
[[nodiscard]] size_t ChannelMessageBytes(const CMidiEvent& event, std::array<uint8_t, 3>& bytes);

}  // namespace tonkura
