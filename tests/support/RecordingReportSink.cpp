#include "support/RecordingReportSink.h"

namespace tonkura::test {

CRecordingReportSink::CRecordingReportSink() { SetReportSink(this); }

CRecordingReportSink::~CRecordingReportSink() { SetReportSink(nullptr); }

void CRecordingReportSink::Deliver(const Report& report) {
    std::lock_guard lock(mutex_);
    reports_.push_back(report);
}

std::vector<Report> CRecordingReportSink::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

bool CRecordingReportSink::Has(std::string_view tag, uint32_t code) const {
    std::lock_guard lock(mutex_);
    for (const Report& report : reports_) {
        if (report.tag == tag && report.code == code) return true;
    }
    return false;
}

void CRecordingReportSink::Clear() {
    std::lock_guard lock(mutex_);
    reports_.clear();
}

}  // namespace tonkura::test
