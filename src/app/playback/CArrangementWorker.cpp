/*
 * Runs each arrangement on its own thread and keeps only the newest ticket's outcome. Start
 * cancels older jobs without waiting, so several may overlap until they notice the stop. The mutex
 * guards current_, result_ and finished_, which workers share with the caller; jobs_ has no lock
 * and must be used from one thread.
 */
#include "app/playback/CArrangementWorker.h"

#include <algorithm>

#include "common/GeneralErrors.h"

namespace tonkura {

CArrangementWorker::CArrangementWorker(IArranger& arranger, std::function<void(uint32_t)> done,
                                       std::function<Status()> then)
    : arranger_(arranger), done_(std::move(done)), then_(std::move(then)) {}

CArrangementWorker::~CArrangementWorker() {
    // All are asked to stop before the first join, so they wind down together.
    for (Job& job : jobs_) job.thread.request_stop();
    jobs_.clear();  // joins
}

void CArrangementWorker::ReapFinished() {
    std::vector<uint32_t> finished;
    {
        // The list is taken under the lock but the joins happen outside it.
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    // A finished thread has only its return left to make.
    std::erase_if(jobs_, [&](const Job& job) {
        return std::find(finished.begin(), finished.end(), job.ticket) != finished.end();
    });
}

void CArrangementWorker::Start(ArrangeRequest request, uint32_t ticket) {
    Cancel();
    ReapFinished();
    {
        std::lock_guard lock(mutex_);
        current_ = ticket;
        result_.reset();
    }
    Job job;
    job.ticket = ticket;
    job.thread = std::jthread([this, ticket, request = std::move(request)](std::stop_token stop) {
        Status outcome = arranger_.Arrange(request, stop);
        // A failed or stopped arrangement skips then_ and keeps its own outcome.
        if (outcome && then_ && !stop.stop_requested()) outcome = then_();
        {
            std::lock_guard lock(mutex_);
            // If 8 was started while 7 still ran, 7's late outcome is dropped here, though done_
            // is still called for it.
            if (ticket == current_) result_ = std::move(outcome);
        }
        // Called without the lock, because done_ may call Result, which takes the same mutex. The
        // ticket is listed as finished only afterwards, so reaping does not wait on done_.
        done_(ticket);
        std::lock_guard lock(mutex_);
        finished_.push_back(ticket);
    });
    jobs_.push_back(std::move(job));
}

Status CArrangementWorker::Result() {
    std::lock_guard lock(mutex_);
    // Done is called only after the result is stored; without one nothing was arranged.
    return result_ ? *result_ : Status::Failed(GeneralReport(kGeneArrangementError1));
}

void CArrangementWorker::Cancel() {
    for (Job& job : jobs_) job.thread.request_stop();
}

}  // namespace tonkura
