#include "cli/CliCommon.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/TextJoin.h"

namespace tonkura::cli {

void AddRawCommand(CLI::App& command, CommandFunction run, int& exitCode) {
    command.allow_extras();
    command.prefix_command();
    // The command declares its options on its own parser, so that parser answers --help:
    // a help built here would know none of them.
    command.set_help_flag();
    command.callback([&command, run, &exitCode] { exitCode = run(command.remaining()); });
}

CStderrReportSink::CStderrReportSink() { SetReportSink(this); }

CStderrReportSink::~CStderrReportSink() { SetReportSink(nullptr); }

void CStderrReportSink::Deliver(const Report& report) {
    ++count_;
    std::fprintf(stderr, "%s\n", OneLine(report.Line()).c_str());
}

int PrintFailure(std::string_view path, const Report& report) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(path.size()), path.data(), OneLine(report.Line()).c_str());
    return 1;
}

int Usage(std::string_view usage) {
    std::fprintf(stderr, "usage: %.*s\n", static_cast<int>(usage.size()), usage.data());
    return 2;
}

}  // namespace tonkura::cli
