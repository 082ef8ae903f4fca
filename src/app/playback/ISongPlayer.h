#pragma once

#include <functional>
#include <string>

#include "common/Status.h"

namespace tonkura {

// Plays a MIDI file on the program's output.
class ISongPlayer {
public:
    virtual ~ISongPlayer() = default;
    // Runs on a worker thread before each play: may wait for the output to open and try a
    // missing device again. A failure says why nothing can be played.
    [[nodiscard]] virtual Status PrepareOutput() { return Status::Ok(); }
    // Loads the file and starts playing it. onEnd runs on the playback thread when the
    // song ends by itself (not when stopped) and should only post a message.
    [[nodiscard]] virtual Status Play(const std::string& path, std::function<void()> onEnd) = 0;
    // Stops at once (all notes off); the playback thread's wait is bounded.
    virtual void Stop() = 0;
};

}  // namespace tonkura
