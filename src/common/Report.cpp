#include "common/Report.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

namespace tonkura {
namespace {

// Start-up reports wait here for the first sink; a bound keeps a sinkless tool from growing.
constexpr size_t kMaxQueuedReports = 256;

struct ReportHub {
    std::mutex mutex;
    IReportSink* sink = nullptr;
    std::deque<Report> queued;
};

ReportHub& Hub() {
    static ReportHub hub;
    return hub;
}

// The sinks of the jobs this thread runs, innermost first; only this thread reads or writes
// them. While a sink takes a report the scope around it is current, so a sink that hands
// reports on through ReportError reaches the next one out instead of itself.
thread_local CThreadReportSink* threadScope = nullptr;

}  // namespace

std::string Report::Line() const {
    char code8[9];
    std::snprintf(code8, sizeof code8, "%08X", code);
    return tag + code8 + " " + message;
}

void ReportError(const Report& report) {
    if (CThreadReportSink* scope = threadScope; scope != nullptr) {
        threadScope = scope->outer_;
        scope->sink_.Deliver(report);
        threadScope = scope;
        return;
    }
    ReportHub& hub = Hub();
    std::lock_guard lock(hub.mutex);
    if (hub.sink != nullptr) {
        hub.sink->Deliver(report);
        return;
    }
    if (hub.queued.size() == kMaxQueuedReports) hub.queued.pop_front();
    hub.queued.push_back(report);
}

namespace {
IReportSink* ExchangeSink(IReportSink* sink) {
    ReportHub& hub = Hub();
    std::lock_guard lock(hub.mutex);
    IReportSink* previous = hub.sink;
    hub.sink = sink;
    if (sink != nullptr) {
        while (!hub.queued.empty()) {
            sink->Deliver(hub.queued.front());
            hub.queued.pop_front();
        }
    }
    return previous;
}
}  // namespace

void SetReportSink(IReportSink* sink) { ExchangeSink(sink); }

CScopedReportSink::CScopedReportSink(IReportSink& sink) : previous_(ExchangeSink(&sink)) {}

CScopedReportSink::~CScopedReportSink() { ExchangeSink(previous_); }

CThreadReportSink::CThreadReportSink(IReportSink& sink) : sink_(sink), outer_(std::exchange(threadScope, this)) {}

CThreadReportSink::~CThreadReportSink() { threadScope = outer_; }

}  // namespace tonkura
