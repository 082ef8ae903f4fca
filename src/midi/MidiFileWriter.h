#pragma once

#include <cstdint>
#include <vector>

#include "midi/CMidiEvent.h"
#include "midi/WarningsShown.h"

namespace tonkura {

// Appends the file bytes of one event (without its delta): channel events with their
// status byte, metas as FF, type, length, payload, system exclusive as stored. Returns
// false, writing nothing, for an event that has no file form (unknown kind, channel
// outside 0..15, system exclusive without its bytes); the caller reports it. A long meta
// is warned about once for the given warnings (every time without them).
bool AppendEventBytes(CMidiEvent& event, std::vector<uint8_t>& out, CWarningsShown* shown = nullptr);

// The 14-byte "MThd" header.
void AppendMidiHeader(std::vector<uint8_t>& out, int32_t format, int32_t trackCount, int32_t division);

}  // namespace tonkura
