#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "common/Status.h"

namespace tonkura {

// Plays a MIDI file on the program's output.
class ISongPlayer {
public:
    virtual ~ISongPlayer() = default;
    // Loads the file and starts playing it. onEnd runs on the playback thread when the
    // song ends by itself (not when stopped) and should only post a message.
    [[nodiscard]] virtual Status Play(const std::string& path, std::function<void()> onEnd) = 0;
    // Stops at once (all notes off) and waits for the playback thread.
    virtual void Stop() = 0;
    // Waits at most the limit for the playback thread to end; true when it has.
    virtual bool WaitDone(std::chrono::milliseconds limit) = 0;
};

}  // namespace tonkura
