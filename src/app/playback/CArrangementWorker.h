#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "app/playback/IArranger.h"

namespace tonkura {

// Runs one arrangement at a time on its own thread, so the window never waits for it,
// and calls done with the request's ticket (from that thread) when the file is written or
// the arrangement failed.
class CArrangementWorker {
public:
    CArrangementWorker(IArranger& arranger, std::function<void(uint32_t ticket)> done);
    // Asks a running arrangement to stop and waits for it.
    ~CArrangementWorker();
    CArrangementWorker(const CArrangementWorker&) = delete;
    CArrangementWorker& operator=(const CArrangementWorker&) = delete;

    // Starts the request; one still running is waited for first.
    void Start(ArrangeRequest request, uint32_t ticket);
    // The outcome of the last arrangement, once done has been called.
    [[nodiscard]] Status Result();
    // Asks a running arrangement to stop, and waits for it.
    void Cancel();

private:
    IArranger& arranger_;
    std::function<void(uint32_t)> done_;
    std::mutex mutex_;
    std::optional<Status> result_;
    std::jthread thread_;
};

}  // namespace tonkura
