#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "common/Status.h"
#include "player/CMidiOut.h"
#include "player/CPlayerCore.h"
#include "player/PlaySong.h"

namespace tonkura {

// The one playback of the program: a thread that opens the output, drives the timing core
// with absolute deadlines on the steady clock and closes the output at the end.
// Play and Stop are called from the window thread.
class CPlayControl {
public:
    // Opens the output for each playback (the null output when none can be opened).
    using OutputOpener = std::function<std::unique_ptr<CMidiOut>()>;
    using EndCallback = std::function<void()>;

    // stopLimit: how long Play waits for a running playback that was asked to stop.
    explicit CPlayControl(OutputOpener openOutput, std::chrono::milliseconds stopLimit = std::chrono::seconds(10));
    ~CPlayControl();
    CPlayControl(const CPlayControl&) = delete;
    CPlayControl& operator=(const CPlayControl&) = delete;

    // Starts playing the song and returns once its thread has the output (or has already
    // ended because no output could be opened; the end callback then runs at once). The
    // song's clock starts on that thread once the output has its instruments ready. A playback still
    // running is asked to stop first; if it does not end within stopLimit, GENE 0x1000004 is
    // reported and nothing new starts. The end callback runs on the playback thread, only
    // when the song ends by itself, and should only post a message.
    Status Play(PlaySong song, uint32_t startOffset, EndCallback endCallback, PlayEventCallback eventCallback,
                StartMode mode = StartMode::kFirstNoteAfterPeriod);

    // Stops the playback (all notes off, no end callback) and waits at most kStopWait for
    // its thread (it ends within a period) before freeing the song. Nothing happens when
    // nothing plays.
    void Stop();
    static constexpr std::chrono::milliseconds kStopWait{250};

    // True when no playback thread runs.
    [[nodiscard]] bool ThreadDone() const;
    // Waits until no playback thread runs, at most the given time; true when it is done.
    bool WaitThreadDone(std::chrono::milliseconds limit);

private:
    void Run();
    void JoinFinished();

    OutputOpener openOutput_;
    std::chrono::milliseconds stopLimit_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    bool threadDone_ = true;
    bool started_ = false;
    bool stopRequest_ = false;
    std::stop_source instrumentsStop_;  // ends the wait for the output's instruments
    std::unique_ptr<PlaySong> song_;
    uint32_t startOffset_ = 0;
    StartMode mode_ = StartMode::kFirstNoteAfterPeriod;
    EndCallback endCallback_;
    PlayEventCallback eventCallback_;
};

}  // namespace tonkura
