/*
 * Packs notes, program changes, controllers and system-exclusive data into MIDI bytes and passes
 * them with their time to the port that CMidiOut owns. OpenMidiPort picks that port and puts the
 * null output in its place when none opens, so senders need no check of their own. Close swaps in
 * the null output again, which keeps later sends harmless.
 */
#include "player/CMidiOut.h"

#include <vector>

#include "common/Status.h"

namespace tonkura {
namespace {

// Data bytes must keep the top bit clear, as it marks a status byte. Values wrap instead of
// clamping: 128 becomes 0.
uint8_t DataByte(int value) { return static_cast<uint8_t>(value & 0x7F); }
uint8_t ChannelNibble(int channel) { return static_cast<uint8_t>(channel & 0x0F); }

}  // namespace

Report MidiDeviceReport(uint32_t code) {
    const char* message = "Midi制御でエラーが発生しました。";
    switch (code) {
        case kMdctOpenFailed:
            message = "Midiデバイスのオープンに失敗しました。連続して発生する場合は、ＰＣを再起動してください。";
            break;
        case kMdctCloseFailed: message = "Midiデバイスのクローズに失敗しました。"; break;
        case kMdctProgramChangeFailed: message = "Midiデバイスで音色を変更できませんでした。"; break;
        case kMdctExclusiveFailed: message = "Midiデバイスでエクスクルーシブを送れませんでした。"; break;
        case kMdctBadParameter: message = "Midiのパラメータに誤りがあります。"; break;
        default: break;
    }
    return Report{"MDCT", code, message};
}

std::unique_ptr<IMidiOut> OpenMidiPort(IMidiOutProvider& provider, const std::string& name, NoDeviceNotice* notice) {
    const auto names = provider.OutputNames();
    if (names.empty()) {
        // The exchange sets the flag and returns its old value in one step, so of several threads
        // sharing a notice just one reports. Without a notice, each call reports.
        if (notice == nullptr || !notice->given.exchange(true)) ReportError(MidiDeviceReport(kMdctOpenFailed));
        return std::make_unique<CNullMidiOut>();
    }
    std::unique_ptr<IMidiOut> port = provider.Open(name);
    // A named output that fails is not replaced by another one; just the empty name falls back to
    // the first listed.
    if (!port && name.empty()) port = provider.Open(names.front());
    if (!port) {
        // Said every time a listed output fails; once it is no longer listed, no more.
        if (notice != nullptr) notice->given = true;
        ReportError(MidiDeviceReport(kMdctOpenFailed));
        return std::make_unique<CNullMidiOut>();
    }
    return port;
}

CMidiOut::CMidiOut(IMidiOutProvider& provider, const std::string& name, NoDeviceNotice* notice)
    : port_(OpenMidiPort(provider, name, notice)) {}

CMidiOut::CMidiOut(std::unique_ptr<IMidiOut> port) : port_(std::move(port)) {
    // Every member dereferences port_ without a check, so it must never be null.
    if (!port_) port_ = std::make_unique<CNullMidiOut>();
}

CMidiOut::~CMidiOut() { Close(); }

void CMidiOut::Short3(uint8_t status, uint8_t data1, uint8_t data2, MidiTime when) {
    const uint8_t bytes[3] = {status, data1, data2};
    port_->SendShort(bytes, when);
}

void CMidiOut::Short2(uint8_t status, uint8_t data1, MidiTime when) {
    const uint8_t bytes[2] = {status, data1};
    port_->SendShort(bytes, when);
}

void CMidiOut::NoteOn(int note, int velocity, int channel, MidiTime when) {
    // Velocity is clamped, not masked: masking would turn 128 into 0, and a note-on with velocity
    // 0 means note-off.
    const int clamped = velocity > 127 ? 127 : (velocity < 0 ? 0 : velocity);
    Short3(static_cast<uint8_t>(0x90 | ChannelNibble(channel)), DataByte(note), static_cast<uint8_t>(clamped), when);
}

void CMidiOut::NoteOff(int note, int channel, MidiTime when) {
    Short3(static_cast<uint8_t>(0x80 | ChannelNibble(channel)), DataByte(note), 0, when);
}

void CMidiOut::ProgramChange(int program, int channel, MidiTime when) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(0xC0 | ChannelNibble(channel)), DataByte(program)};
    if (!port_->SendShort(bytes, when)) ReportError(MidiDeviceReport(kMdctProgramChangeFailed));
}

void CMidiOut::SendShort(int value, int data, int status, MidiTime when) {
    // The data argument goes out before value, the reverse of the parameter order.
    Short3(static_cast<uint8_t>(status & 0xFF), DataByte(data), DataByte(value), when);
}

void CMidiOut::AllNotesOff(MidiTime when) {
    for (int channel = 0; channel < 16; ++channel) {
        // Controller 123 is All Notes Off, sent once on each of the 16 channels.
        Short3(static_cast<uint8_t>(0xB0 | channel), 123, 0, when);
    }
}

void CMidiOut::SendGmOn(MidiTime when) {
    static constexpr uint8_t kGmOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    // These bytes are already in wire form, so they go straight to the port; the member SendLong
    // would drop 0x7E as a length byte.
    port_->SendLong(kGmOn, when);
}

void CMidiOut::SendLong(std::span<const uint8_t> stored, MidiTime when) {
    if (stored.empty()) return;
    bool sent = false;
    if (stored[0] == 0xF0 && stored.size() >= 2) {
        std::vector<uint8_t> wire;
        wire.reserve(stored.size() - 1);
        wire.push_back(0xF0);
        // Skips F0 and the length byte: stored F0 05 7E 7F 09 01 F7 goes out as F0 7E 7F 09 01 F7.
        wire.insert(wire.end(), stored.begin() + 2, stored.end());
        sent = port_->SendLong(wire, when);
    } else {
        sent = port_->SendLong(stored, when);
    }
    if (!sent) ReportError(MidiDeviceReport(kMdctExclusiveFailed));
}

void CMidiOut::Close() {
    if (!port_->IsOpen()) return;
    // Reset comes first, while the port is still open. A failure here does not prevent closing, so
    // one call may report twice.
    if (!port_->Reset()) ReportError(MidiDeviceReport(kMdctCloseFailed));
    if (!port_->Close()) ReportError(MidiDeviceReport(kMdctCloseFailed));
    port_ = std::make_unique<CNullMidiOut>();
}

}  // namespace tonkura
