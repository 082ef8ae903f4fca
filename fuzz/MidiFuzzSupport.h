#pragma once

#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "common/Report.h"

namespace tonkura::fuzz {

// Keeps the reports of one input quietly, so a fuzzer can tell which limits were hit.
class CQuietReportSink : public IReportSink {
public:
    CQuietReportSink() { SetReportSink(this); }
    ~CQuietReportSink() override { SetReportSink(nullptr); }
    CQuietReportSink(const CQuietReportSink&) = delete;
    CQuietReportSink& operator=(const CQuietReportSink&) = delete;
    void Deliver(const Report& report) override { seen_.insert({report.tag, report.code}); }
    [[nodiscard]] bool Has(const char* tag, uint32_t code) const { return seen_.count({tag, code}) > 0; }

private:
    std::set<std::pair<std::string, uint32_t>> seen_;
};

// Stops the run with a crash libFuzzer records, when an invariant does not hold.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace tonkura::fuzz
