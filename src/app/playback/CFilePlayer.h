#pragma once

#include "app/playback/ISongPlayer.h"
#include "player/CPlayControl.h"

namespace tonkura {

// The song player over the program's one playback: reads the file as a play copy and
// hands it to the playback thread, which opens its own output for each playback.
class CFilePlayer final : public ISongPlayer {
public:
    explicit CFilePlayer(CPlayControl::OutputOpener openOutput) : control_(std::move(openOutput)) {}
    [[nodiscard]] Status Play(const std::string& path, std::function<void()> onEnd) override;
    void Stop() override { control_.Stop(); }
    bool WaitDone(std::chrono::milliseconds limit) override { return control_.WaitThreadDone(limit); }

private:
    CPlayControl control_;
};

}  // namespace tonkura
