#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace tonkura {

// The moment a message is meant to sound, on the steady clock. Outputs that can schedule
// (the embedded synth, a sequencer queue) apply it there; others send at once.
using MidiTime = std::chrono::steady_clock::time_point;

// A MIDI output port: channel messages and complete system-exclusive messages.
// Safe to call from the player thread and the guide-sound timer thread at once.
class IMidiOut {
public:
    virtual ~IMidiOut() = default;
    // False for the null output: nothing is sent anywhere.
    [[nodiscard]] virtual bool IsOpen() const = 0;
    // One channel message of one to three bytes (status first).
    virtual bool SendShort(std::span<const uint8_t> bytes, MidiTime when) = 0;
    // One system-exclusive message, F0 .. F7 as it goes on the wire.
    virtual bool SendLong(std::span<const uint8_t> bytes, MidiTime when) = 0;
    // Silences every channel and returns the port to its power-on state.
    virtual bool Reset() = 0;
    // Readies the instruments that the messages select (bank selects and program changes
    // as a song sends them after a reset) and returns once they sound without delay, or
    // false when stop is requested first. An output that reads an instrument's sounds when
    // a channel first selects it reads them here; others have nothing to do.
    virtual bool PrepareInstruments(std::span<const std::array<uint8_t, 3>> selections, std::stop_token stop) {
        (void)selections;
        return !stop.stop_requested();
    }
    // After Close nothing more is sent; closing twice does nothing.
    virtual bool Close() = 0;
    [[nodiscard]] virtual std::string Name() const = 0;
};

// The output used when no device can be opened: accepts everything, sends nothing.
class CNullMidiOut final : public IMidiOut {
public:
    [[nodiscard]] bool IsOpen() const override { return false; }
    bool SendShort(std::span<const uint8_t>, MidiTime) override { return true; }
    bool SendLong(std::span<const uint8_t>, MidiTime) override { return true; }
    bool Reset() override { return true; }
    bool Close() override { return true; }
    [[nodiscard]] std::string Name() const override { return "null"; }
};

// Opens outputs by name; the empty name is the default output ("MIDI mapper").
class IMidiOutProvider {
public:
    virtual ~IMidiOutProvider() = default;
    [[nodiscard]] virtual std::vector<std::string> OutputNames() = 0;
    // Nothing when the output cannot be opened; the caller reports.
    [[nodiscard]] virtual std::unique_ptr<IMidiOut> Open(const std::string& name) = 0;
    // As Open; deviceAnswered runs on this thread once the device itself has opened, before a
    // slow remainder (a sound library loading), or not at all. Outputs without one just open.
    [[nodiscard]] virtual std::unique_ptr<IMidiOut> OpenEarlyAnswer(const std::string& name,
                                                                   const std::function<void()>& deviceAnswered) {
        (void)deviceAnswered;
        return Open(name);
    }
};

}  // namespace tonkura
