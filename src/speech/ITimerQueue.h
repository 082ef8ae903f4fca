#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tonkura {

// One-shot timers whose actions run on a thread other than the caller's.
class ITimerQueue {
public:
    using TimerId = uint64_t;
    virtual ~ITimerQueue() = default;
    // Nothing when the timer cannot be started.
    virtual std::optional<TimerId> StartOneShot(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    virtual void Cancel(TimerId id) = 0;
    // Cancels every pending timer; when it returns, no action runs or will run (unless it
    // was called from an action).
    virtual void CancelAll() = 0;
};

// All one-shot timers on one thread, with absolute deadlines on the steady clock.
class CTimerThread final : public ITimerQueue {
public:
    CTimerThread();
    ~CTimerThread() override;
    CTimerThread(const CTimerThread&) = delete;
    CTimerThread& operator=(const CTimerThread&) = delete;

    std::optional<TimerId> StartOneShot(std::chrono::milliseconds delay, std::function<void()> action) override;
    void Cancel(TimerId id) override;
    void CancelAll() override;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        TimerId id;
        std::function<void()> action;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::multimap<Clock::time_point, Entry> pending_;
    TimerId nextId_ = 1;
    bool running_ = false;  // an action is running outside the lock
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace tonkura
