#pragma once

#include <cstdint>
#include <string>

#include "app/ControllerEvents.h"
#include "app/playback/CArrangementWorker.h"
#include "app/playback/IArranger.h"
#include "app/playback/ISongPlayer.h"

namespace tonkura {

class CGuideDlg;

// The play keys: the song (or the measure at the input position) is arranged into
// "temp.mid" in the program folder on a worker thread, then played. Idle, pending while
// the file is made, playing; the same key cancels a pending request or stops playback.
class CPlayback {
public:
    enum class State { Idle, Pending, Playing };

    CPlayback(CGuideDlg& guide, IArranger& arranger, ISongPlayer& player);
    ~CPlayback();
    CPlayback(const CPlayback&) = delete;
    CPlayback& operator=(const CPlayback&) = delete;

    // Commands 262 (whole song) and 263 (the current measure).
    void PlayOrStop(bool measureOnly);
    // Stops playback and any arrangement (shutdown); speaks only when asked to.
    void Stop(bool speak);

    [[nodiscard]] State CurrentState() const { return state_; }
    [[nodiscard]] const std::string& TemporaryPath() const { return temporaryPath_; }

private:
    void Request(bool measureOnly);
    void OnComposeDone(const ControllerEvent& event);
    void OnPlayEnded(const ControllerEvent& event);
    void FailPlayback(const Report& report);
    // The guide sounds come back with the song's melody and accompaniment programs.
    void RestoreGuideSounds();

    CGuideDlg& guide_;
    ISongPlayer& player_;
    std::string temporaryPath_;
    State state_ = State::Idle;
    // Numbers the requests and playbacks, so a message left from an earlier one is ignored.
    uint32_t serial_ = 0;
    CArrangementWorker worker_;
};

}  // namespace tonkura
