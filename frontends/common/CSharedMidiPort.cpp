/*
 * Lends one MIDI port to several users. Each lease shares ownership of the port but carries its
 * own closed flag, so ending one lease leaves the port open for the others. The mutex guards only
 * the pointer, not the sends made through a lease.
 */
#include "CSharedMidiPort.h"

#include <atomic>

namespace tonkura::frontend {
namespace {

class CPortLease final : public IMidiOut {
public:
    explicit CPortLease(std::shared_ptr<IMidiOut> port) : port_(std::move(port)) {}
    [[nodiscard]] bool IsOpen() const override { return !closed_ && port_->IsOpen(); }
    bool SendShort(std::span<const uint8_t> bytes, MidiTime when) override {
        return !closed_ && port_->SendShort(bytes, when);
    }
    bool SendLong(std::span<const uint8_t> bytes, MidiTime when) override {
        return !closed_ && port_->SendLong(bytes, when);
    }
    bool Reset() override { return closed_ || port_->Reset(); }
    bool PrepareInstruments(std::span<const std::array<uint8_t, 3>> selections, std::stop_token stop) override {
        return !closed_ && port_->PrepareInstruments(selections, std::move(stop));
    }
    bool Close() override {
        // The exchange lets only the first Close reset the port; a repeated one returns true
        // without disturbing another lease.
        if (closed_.exchange(true)) return true;
        return port_->Reset();
    }
    [[nodiscard]] std::string Name() const override { return port_->Name(); }

private:
    std::shared_ptr<IMidiOut> port_;
    std::atomic<bool> closed_{false};
};

}  // namespace

CSharedMidiPort::~CSharedMidiPort() {
    std::lock_guard lock(mutex_);
    // A lease may outlive this object: its pointer stays valid, but the port behind it is closed.
    if (port_) port_->Close();
}

void CSharedMidiPort::Set(std::unique_ptr<IMidiOut> port) {
    std::lock_guard lock(mutex_);
    // Leases made earlier keep the port they were given.
    port_ = std::move(port);
}

std::unique_ptr<IMidiOut> CSharedMidiPort::Lease() const {
    std::lock_guard lock(mutex_);
    if (!port_) return std::make_unique<CNullMidiOut>();
    return std::make_unique<CPortLease>(port_);
}

}  // namespace tonkura::frontend
