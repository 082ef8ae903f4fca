/*
 * Collects reports in a locked list that tests can query, and ties the program-wide sink to the
 * lifetime of one object.
 */
#include "support/RecordingReportSink.h"

namespace tonkura::test {

CRecordingReportSink::CRecordingReportSink() { SetReportSink(this); }

// Leaves no sink installed instead of restoring an earlier one, so lifetimes of these objects
// should not overlap.
CRecordingReportSink::~CRecordingReportSink() { SetReportSink(nullptr); }

void CReportList::Deliver(const Report& report) {
    std::lock_guard lock(mutex_);
    reports_.push_back(report);
}

std::vector<Report> CReportList::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

bool CReportList::Has(std::string_view tag, uint32_t code) const {
    std::lock_guard lock(mutex_);
    for (const Report& report : reports_) {
        if (report.tag == tag && report.code == code) return true;
    }
    return false;
}

void CReportList::Clear() {
    std::lock_guard lock(mutex_);
    reports_.clear();
}

}  // namespace tonkura::test
