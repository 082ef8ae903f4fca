#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Report.h"

namespace tonkura::cli {

using Arguments = std::vector<std::string>;

// A subcommand: its arguments after the subcommand's name; returns the exit code.
using CommandFunction = int (*)(const Arguments& arguments);

// Prints every report to stderr as its line, and remembers whether any came.
class CStderrReportSink : public IReportSink {
public:
    CStderrReportSink();
    ~CStderrReportSink() override;
    void Deliver(const Report& report) override;
    [[nodiscard]] bool AnyReport() const { return count_ > 0; }

private:
    int count_ = 0;
};

// Appends text as a JSON string literal (UTF-8 passes through; controls are escaped).
void AppendJsonString(std::string& out, std::string_view text);

int Usage(std::string_view usage);

}  // namespace tonkura::cli
