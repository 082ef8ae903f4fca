#pragma once

#include "app/playback/ISongPlayer.h"
#include "player/CPlayControl.h"

namespace tonkura {

// The song player over the program's one playback: reads the file as a play copy and
// hands it to the playback thread, which opens its own output for each playback.
class CFilePlayer final : public ISongPlayer {
public:
    explicit CFilePlayer(CPlayControl::OutputOpener openOutput, std::function<Status()> prepare = {})
        : control_(std::move(openOutput)), prepare_(std::move(prepare)) {}
    [[nodiscard]] Status PrepareOutput() override { return prepare_ ? prepare_() : Status::Ok(); }
    [[nodiscard]] Status Play(const std::string& path, std::function<void()> onEnd) override;
    void Stop() override { control_.Stop(); }

private:
    CPlayControl control_;
    std::function<Status()> prepare_;
};

}  // namespace tonkura
