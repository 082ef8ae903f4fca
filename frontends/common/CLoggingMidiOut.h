#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

#include "player/IMidiOut.h"

namespace tonkura::frontend {

// Writes every message with its time in seconds since start-up, then passes it on. The log
// is a destination of its own: with it a song plays (and can be read) even where no device
// could be opened.
class CLoggingMidiOut final : public IMidiOut {
public:
    CLoggingMidiOut(std::unique_ptr<IMidiOut> port, std::FILE* log)
        : port_(std::move(port)), log_(log), start_(std::chrono::steady_clock::now()) {}
    [[nodiscard]] bool IsOpen() const override { return true; }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override {
        Log(bytes);
        return port_->SendShort(bytes, when);
    }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override {
        Log(bytes);
        return port_->SendLong(bytes, when);
    }
    bool Reset() override { return port_->Reset(); }
    bool PrepareInstruments(std::span<const std::array<uint8_t, 3>> selections, std::stop_token stop) override {
        return port_->PrepareInstruments(selections, std::move(stop));
    }
    bool Close() override { return port_->Close(); }
    [[nodiscard]] std::string Name() const override { return port_->Name(); }

private:
    void Log(std::span<const uint8_t> bytes);

    std::unique_ptr<IMidiOut> port_;
    std::FILE* log_;
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
};

}  // namespace tonkura::frontend
