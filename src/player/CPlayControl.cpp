#include "player/CPlayControl.h"

#include "common/GeneralErrors.h"
#include "common/ThreadPriority.h"

namespace tonkura {

CPlayControl::CPlayControl(OutputOpener openOutput, std::chrono::milliseconds stopLimit)
    : openOutput_(std::move(openOutput)), stopLimit_(stopLimit) {}

CPlayControl::~CPlayControl() {
    Stop();
    JoinFinished();
}

bool CPlayControl::ThreadDone() const {
    std::lock_guard lock(mutex_);
    return threadDone_;
}

bool CPlayControl::WaitThreadDone(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return threadDone_; });
}

void CPlayControl::JoinFinished() {
    if (thread_.joinable()) thread_.join();
    song_.reset();
}

Status CPlayControl::Play(PlaySong song, uint32_t startOffset, EndCallback endCallback,
                          PlayEventCallback eventCallback, StartMode mode) {
    if (eventCallback) eventCallback(0, startOffset, nullptr);

    // The running playback is asked to stop at once; it ends within a period, so the bound
    // is only met by a thread that hangs in its output.
    {
        std::lock_guard lock(mutex_);
        if (!threadDone_) {
            stopRequest_ = true;
            instrumentsStop_.request_stop();
        }
    }
    changed_.notify_all();
    if (!WaitThreadDone(stopLimit_)) {
        // Starting beside a thread that still uses the output would play two songs at once.
        return ReportAndFail(GeneralReport(kGenePerformanceDropped));
    }
    JoinFinished();

    {
        std::lock_guard lock(mutex_);
        song_ = std::make_unique<PlaySong>(std::move(song));
        startOffset_ = startOffset;
        mode_ = mode;
        endCallback_ = std::move(endCallback);
        eventCallback_ = std::move(eventCallback);
        threadDone_ = false;
        started_ = false;
        stopRequest_ = false;
        instrumentsStop_ = std::stop_source();
    }
    thread_ = std::thread([this] { Run(); });

    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_ || threadDone_; });
    return Status::Ok();
}

void CPlayControl::Run() {
    const bool realTime = RaiseCurrentThreadPriority();
    std::unique_ptr<CMidiOut> out = openOutput_ ? openOutput_() : nullptr;
    if (!out || !out->HasHandle()) {
        if (endCallback_) endCallback_();
        {
            std::lock_guard lock(mutex_);
            threadDone_ = true;
        }
        changed_.notify_all();
        return;
    }

    std::stop_token instrumentsStop;
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        instrumentsStop = instrumentsStop_.get_token();
    }
    changed_.notify_all();

    // The clock starts once the output can sound every instrument the song selects, so no
    // first note waits for its samples; the wait is here, never on the caller's thread.
    if (!out->Port().PrepareInstruments(InstrumentSelections(*song_), instrumentsStop)) {
        out->Close();
        out.reset();
        {
            std::lock_guard lock(mutex_);
            threadDone_ = true;
        }
        changed_.notify_all();
        return;
    }
    CPlayerCore core(*out, eventCallback_);
    core.Start(*song_, startOffset_, PlayClock::now(), mode_);

    // Sleeping wakes up a little late, more so on a busy machine and at ordinary priority:
    // sleep until shortly before the deadline, then yield until it has come.
    const auto wakeEarly = std::chrono::microseconds(realTime ? 300 : 1500);
    std::optional<PlayTime> due = core.NextDue();
    while (core.Playing()) {
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            if (due) {
                changed_.wait_until(lock, *due - wakeEarly, [this] { return stopRequest_; });
            }
            stopping = stopRequest_;
        }
        if (stopping) {
            // At once: the next event may be far ahead.
            core.RequestStop();
        } else {
            while (due && PlayClock::now() < *due) std::this_thread::yield();
        }
        due = core.Advance(PlayClock::now());
    }
    // Closed before the end is told: closing resets the port, and whoever hears of the end
    // may send to it at once.
    out->Close();
    out.reset();
    if (!core.Stopped() && endCallback_) endCallback_();
    {
        std::lock_guard lock(mutex_);
        threadDone_ = true;
    }
    changed_.notify_all();
}

void CPlayControl::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequest_ = true;
        instrumentsStop_.request_stop();
    }
    changed_.notify_all();
    // The thread ends within a period; one hanging in its output is left to the next Play
    // (or the destructor) rather than holding the caller.
    if (WaitThreadDone(kStopWait)) JoinFinished();
}

}  // namespace tonkura
