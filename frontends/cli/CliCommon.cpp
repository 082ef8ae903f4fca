#include "cli/CliCommon.h"

#include <cstdio>

namespace tonkura::cli {

CStderrReportSink::CStderrReportSink() { SetReportSink(this); }

CStderrReportSink::~CStderrReportSink() { SetReportSink(nullptr); }

void CStderrReportSink::Deliver(const Report& report) {
    ++count_;
    std::fprintf(stderr, "%s\n", report.Line().c_str());
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

int Usage(std::string_view usage) {
    std::fprintf(stderr, "usage: %.*s\n", static_cast<int>(usage.size()), usage.data());
    return 2;
}

}  // namespace tonkura::cli
