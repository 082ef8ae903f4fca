/*
 * Encodes one channel event as raw MIDI bytes. The high half of the first byte comes from the
 * event's kind and the low half from its channel, while the data bytes pass through a clamp to the
 * 7-bit range.
 */
#include "midi/ChannelMessage.h"

#include <algorithm>

namespace tonkura {
namespace {

uint8_t DataByte(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, 127)); }

}  // namespace

size_t ChannelMessageBytes(const CMidiEvent& event, std::array<uint8_t, 3>& bytes) {
    if (!event.HasChannel()) return 0;
    const auto status = [&](uint8_t base) { return static_cast<uint8_t>(base | event.channel); };
    switch (event.kind) {
        case EventKind::NoteOff: bytes = {status(0x80), DataByte(event.data1), DataByte(event.velocity)}; return 3;
        case EventKind::NoteOn: bytes = {status(0x90), DataByte(event.data1), DataByte(event.velocity)}; return 3;
        case EventKind::PolyPressure: bytes = {status(0xA0), DataByte(event.data1), DataByte(event.value)}; return 3;
        case EventKind::ControlChange:
            // The minimum is taken while subKind is still unsigned: 0xFFFFFFFF gives 127, but cast
            // first it would be -1 and clamp to 0.
            bytes = {status(0xB0), DataByte(static_cast<int32_t>(std::min(event.subKind, 127u))),
                     DataByte(event.value)};
            return 3;
        case EventKind::ProgramChange: bytes = {status(0xC0), DataByte(event.value), 0}; return 2;
        case EventKind::ChannelPressure: bytes = {status(0xD0), DataByte(event.value), 0}; return 2;
        case EventKind::PitchBend: bytes = {status(0xE0), DataByte(event.data1), DataByte(event.value)}; return 3;
        default: return 0;
    }
}

}  // namespace tonkura
