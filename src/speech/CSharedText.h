#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "common/Report.h"

namespace tonkura {

// Carries texts (error reports above all) from any thread to the window thread, in the
// order they were posted. It belongs to this process only, so no other program can make
// ours speak. While it exists it is the report sink; the sink before it comes back after.
class CSharedText final : public IReportSink {
public:
    // The longest text carried, in bytes; longer texts are cut on a character boundary.
    static constexpr size_t kMaxTextBytes = 1023;

    // notify tells the window thread that a text waits (it posts the window's message). It
    // runs on the posting thread and must not report errors itself.
    explicit CSharedText(std::function<void()> notify);
    ~CSharedText() override;
    CSharedText(const CSharedText&) = delete;
    CSharedText& operator=(const CSharedText&) = delete;

    void Post(std::string_view text);
    // The oldest text not fetched yet; nothing when none waits.
    [[nodiscard]] std::optional<std::string> Fetch();
    void Deliver(const Report& report) override { Post(report.Line()); }

private:
    std::mutex mutex_;
    std::deque<std::string> texts_;
    std::function<void()> notify_;
    CScopedReportSink sink_;
};

// The longest prefix of the UTF-8 text that fits in maxBytes without cutting a character.
[[nodiscard]] std::string_view CutUtf8(std::string_view text, size_t maxBytes);

}  // namespace tonkura
