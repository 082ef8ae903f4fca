#pragma once

#include <mutex>
#include <vector>

#include "common/Report.h"

namespace tonkura::test {

// Installs itself as the report sink for its lifetime and keeps every report.
class CRecordingReportSink : public IReportSink {
public:
    CRecordingReportSink();
    ~CRecordingReportSink() override;

    void Deliver(const Report& report) override;
    [[nodiscard]] std::vector<Report> Reports() const;
    [[nodiscard]] bool Has(std::string_view tag, uint32_t code) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Report> reports_;
};

}  // namespace tonkura::test
