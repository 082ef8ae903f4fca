#pragma once

#include <memory>
#include <mutex>

#include "player/IMidiOut.h"

namespace tonkura::frontend {

// The program's one MIDI port, opened once (loading a synth's sound library takes
// seconds) and lent in turn to the guide sounds and to each playback. Closing a lent port
// only silences it; the port itself closes with this object.
class CSharedMidiPort {
public:
    CSharedMidiPort() = default;
    ~CSharedMidiPort();
    CSharedMidiPort(const CSharedMidiPort&) = delete;
    CSharedMidiPort& operator=(const CSharedMidiPort&) = delete;

    void Set(std::unique_ptr<IMidiOut> port);
    // A port that sends to the shared one until it is closed; the null output before Set.
    [[nodiscard]] std::unique_ptr<IMidiOut> Lease() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<IMidiOut> port_;
};

}  // namespace tonkura::frontend
