#pragma once

#include <mutex>
#include <vector>

#include "common/Report.h"

namespace tonkura::test {

// Keeps every report it is given, from any thread (a job's own sink).
class CReportList : public IReportSink {
public:
    void Deliver(const Report& report) override;
    [[nodiscard]] std::vector<Report> Reports() const;
    [[nodiscard]] bool Has(std::string_view tag, uint32_t code) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Report> reports_;
};

// Installs itself as the program's report sink for its lifetime and keeps every report.
class CRecordingReportSink : public CReportList {
public:
    CRecordingReportSink();
    ~CRecordingReportSink() override;
    CRecordingReportSink(const CRecordingReportSink&) = delete;
    CRecordingReportSink& operator=(const CRecordingReportSink&) = delete;
};

}  // namespace tonkura::test
