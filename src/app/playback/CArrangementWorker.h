#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/playback/IArranger.h"

namespace tonkura {

// Runs arrangements on threads of their own, so the window never waits for one. Only the
// last request counts: starting another or cancelling asks the running one to stop and
// leaves it to end by itself. done is called with the request's ticket (from the worker
// thread) when the file is written or the arrangement failed or was cancelled.
class CArrangementWorker {
public:
    // then runs on the worker after a successful arrangement (the player makes its output
    // ready there); its failure is the request's result.
    CArrangementWorker(IArranger& arranger, std::function<void(uint32_t ticket)> done,
                       std::function<Status()> then = {});
    // Asks every arrangement to stop and waits for them (the program is closing).
    ~CArrangementWorker();
    CArrangementWorker(const CArrangementWorker&) = delete;
    CArrangementWorker& operator=(const CArrangementWorker&) = delete;

    // Starts the request at once; one still running is cancelled.
    void Start(ArrangeRequest request, uint32_t ticket);
    // The outcome of the last request, once done has been called with its ticket.
    [[nodiscard]] Status Result();
    // Asks the running arrangement to stop, without waiting for it.
    void Cancel();

private:
    struct Job {
        std::jthread thread;
        uint32_t ticket = 0;
    };
    // Joins the threads whose work is over (they only return from there).
    void ReapFinished();

    IArranger& arranger_;
    std::function<void(uint32_t)> done_;
    std::function<Status()> then_;
    std::mutex mutex_;
    uint32_t current_ = 0;
    std::optional<Status> result_;
    std::vector<uint32_t> finished_;
    std::vector<Job> jobs_;
};

}  // namespace tonkura
