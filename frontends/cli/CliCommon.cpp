/*
 * Lets subcommands that parse their own words stand beside those declared on the main CLI11
 * parser. A raw command is recorded under the address of its CLI::App, and when its callback runs
 * it gets the leftover words, which it can hand to ParseWords. While a describer is set,
 * ParseWords gives it the parser and ends the command there. The rest sends reports and usage to
 * stderr and picks the exit code, 1 for a failure and 2 for wrong usage.
 */
#include "cli/CliCommon.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>

#include "app/TextJoin.h"

namespace tonkura::cli {
namespace {

// Keyed by address, so a command must stay where it is in memory for as long as it is looked up.
std::map<const CLI::App*, CommandFunction>& RawCommands() {
    static std::map<const CLI::App*, CommandFunction> commands;
    return commands;
}

std::function<void(const CLI::App&)>& Describer() {
    static std::function<void(const CLI::App&)> describer;
    return describer;
}

}  // namespace

void AddRawCommand(CLI::App& command, CommandFunction run, int& exitCode) {
    RawCommands()[&command] = run;
    // Unknown words are kept instead of refused, and parsing stops at the first of them, so an
    // option such as --channel reaches run untouched through remaining().
    command.allow_extras();
    command.prefix_command();
    // The command declares its options on its own parser, so that parser answers --help:
    // a help built here would know none of them.
    command.set_help_flag();
    // Both references are used when the program parses, after this function has returned, so
    // command and exitCode must outlive that parse.
    command.callback([&command, run, &exitCode] { exitCode = run(command.remaining()); });
}

CommandFunction RawCommandOf(const CLI::App& command) {
    const auto found = RawCommands().find(&command);
    return found == RawCommands().end() ? nullptr : found->second;
}

std::optional<int> ParseWords(CLI::App& parser, const Arguments& arguments) {
    // Comes before parsing, so a command run with no words at all is described and not refused for
    // its missing required options.
    if (Describer()) {
        Describer()(parser);
        return 0;
    }
    try {
        // CLI11 takes a list of words last first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        parser.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // exit() prints the help or the error message; whatever nonzero code CLI11 has for the
        // error becomes 2.
        return parser.exit(error) == 0 ? 0 : 2;
    }
    return std::nullopt;
}

CParserDescription::CParserDescription(std::function<void(const CLI::App& parser)> describer) {
    Describer() = std::move(describer);
}

CParserDescription::~CParserDescription() { Describer() = nullptr; }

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
