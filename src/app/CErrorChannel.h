#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "common/Report.h"

namespace tonkura {

// The spoken error channel: while it exists it is the report sink, and every report's line
// waits here until the window thread fetches it. notify tells the window thread (it posts
// the window's message) and runs on the reporting thread.
class CErrorChannel final : public IReportSink {
public:
    explicit CErrorChannel(std::function<void()> notify) : notify_(std::move(notify)), sink_(*this) {}
    CErrorChannel(const CErrorChannel&) = delete;
    CErrorChannel& operator=(const CErrorChannel&) = delete;

    void Deliver(const Report& report) override {
        {
            std::lock_guard lock(mutex_);
            texts_.push_back(report.Line());
        }
        if (notify_) notify_();
    }
    [[nodiscard]] std::optional<std::string> Fetch() {
        std::lock_guard lock(mutex_);
        if (texts_.empty()) return std::nullopt;
        std::string text = std::move(texts_.front());
        texts_.pop_front();
        return text;
    }

private:
    std::mutex mutex_;
    std::deque<std::string> texts_;
    std::function<void()> notify_;
    CScopedReportSink sink_;  // last: installed once the rest is ready
};

}  // namespace tonkura
