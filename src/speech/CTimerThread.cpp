/*
 * Runs one-shot actions on a single worker thread that sleeps until the earliest deadline in
 * pending_. mutex_ guards pending_, running_ and quit_, and changed_ wakes both the worker and a
 * waiting CancelAll. Actions run with the lock released, so they may start or cancel timers
 * themselves.
 */
#include "speech/ITimerQueue.h"

namespace tonkura {

CTimerThread::CTimerThread() : thread_([this] { Run(); }) {}

CTimerThread::~CTimerThread() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        pending_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

std::optional<ITimerQueue::TimerId> CTimerThread::StartOneShot(std::chrono::milliseconds delay,
                                                              std::function<void()> action) {
    TimerId id = 0;
    {
        std::lock_guard lock(mutex_);
        if (quit_) return std::nullopt;
        id = nextId_++;
        pending_.emplace(Clock::now() + delay, Entry{id, std::move(action)});
    }
    changed_.notify_all();
    return id;
}

void CTimerThread::Cancel(TimerId id) {
    std::lock_guard lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->second.id == id) {
            pending_.erase(it);
            return;
        }
    }
}

void CTimerThread::CancelAll() {
    std::unique_lock lock(mutex_);
    pending_.clear();
    // An action calling this would wait for its own end, since running_ stays true until it
    // returns.
    if (std::this_thread::get_id() == thread_.get_id()) return;
    changed_.wait(lock, [this] { return !running_; });
}

void CTimerThread::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (pending_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto due = pending_.begin()->first;
        if (Clock::now() < due) {
            changed_.wait_until(lock, due);
            continue;
        }
        // Taken out of pending_ before the lock is released, so a Cancel from here on finds
        // nothing and the action still runs.
        Entry entry = std::move(pending_.begin()->second);
        pending_.erase(pending_.begin());
        running_ = true;
        lock.unlock();
        entry.action();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace tonkura
