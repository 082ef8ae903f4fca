#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "common/Report.h"
#include "player/IMidiOut.h"

namespace tonkura {

// Codes of the MIDI device module ("MDCT").
enum MidiDeviceErrorCode : uint32_t {
    kMdctOpenFailed = 0x07000001,
    kMdctCloseFailed = 0x07000002,
    kMdctProgramChangeFailed = 0x07000003,
    kMdctExclusiveFailed = 0x07000004,
    kMdctBadParameter = 0x07000005,
};
[[nodiscard]] Report MidiDeviceReport(uint32_t code);

// Remembers, for the outputs of one program, that "no device at all" was said: a machine
// without any output hears about it once, not at every reopening.
struct NoDeviceNotice {
    std::atomic<bool> given{false};
};

// Opens the named output of the provider ("" = the default, falling back to the provider's
// first output). One that cannot be opened gives the null output and MDCT 0x07000001; with
// a notice, a machine without any output is told once.
[[nodiscard]] std::unique_ptr<IMidiOut> OpenMidiPort(IMidiOutProvider& provider, const std::string& name = {},
                                                     NoDeviceNotice* notice = nullptr);

// The program's MIDI output: the channel messages it uses, packed the one way the devices
// expect, over whichever port could be opened. A port that cannot be opened leaves a
// usable but silent object (the null output) after one report.
class CMidiOut {
public:
    // Opens the output as OpenMidiPort does.
    CMidiOut(IMidiOutProvider& provider, const std::string& name = {}, NoDeviceNotice* notice = nullptr);
    // Takes an output that is already open (or the null output).
    explicit CMidiOut(std::unique_ptr<IMidiOut> port);
    ~CMidiOut();
    CMidiOut(const CMidiOut&) = delete;
    CMidiOut& operator=(const CMidiOut&) = delete;

    // True when a real port is open.
    [[nodiscard]] bool HasHandle() const { return port_->IsOpen(); }
    [[nodiscard]] IMidiOut& Port() { return *port_; }

    void NoteOn(int note, int velocity, int channel, MidiTime when = {});
    void NoteOff(int note, int channel, MidiTime when = {});
    void ProgramChange(int program, int channel, MidiTime when = {});
    void SendShort(int value, int data, int status, MidiTime when = {});
    void AllNotesOff(MidiTime when = {});
    void SendGmOn(MidiTime when = {});
    // The stored form of a system-exclusive event: F0, a length byte, the data, F7. The
    // length byte is dropped on the way out; other bytes are sent as they are.
    void SendLong(std::span<const uint8_t> stored, MidiTime when = {});
    // Resets and closes the port; later sends go nowhere.
    void Close();

private:
    void Short3(uint8_t status, uint8_t data1, uint8_t data2, MidiTime when);
    void Short2(uint8_t status, uint8_t data1, MidiTime when);
    std::unique_ptr<IMidiOut> port_;
};

}  // namespace tonkura
