#include "app/playback/CArrangementWorker.h"

#include "common/GeneralErrors.h"

namespace tonkura {

CArrangementWorker::CArrangementWorker(IArranger& arranger, std::function<void(uint32_t)> done)
    : arranger_(arranger), done_(std::move(done)) {}

CArrangementWorker::~CArrangementWorker() { Cancel(); }

void CArrangementWorker::Start(ArrangeRequest request, uint32_t ticket) {
    if (thread_.joinable()) thread_.join();
    {
        std::lock_guard lock(mutex_);
        result_.reset();
    }
    thread_ = std::jthread([this, ticket, job = std::move(request)](std::stop_token stop) {
        Status outcome = arranger_.Arrange(job, stop);
        {
            std::lock_guard lock(mutex_);
            result_ = std::move(outcome);
        }
        done_(ticket);
    });
}

Status CArrangementWorker::Result() {
    std::lock_guard lock(mutex_);
    // Done is called only after the result is stored; without one nothing was arranged.
    return result_ ? *result_ : Status::Failed(GeneralReport(kGeneArrangementError1));
}

void CArrangementWorker::Cancel() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

}  // namespace tonkura
