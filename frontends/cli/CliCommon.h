#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Report.h"

namespace CLI {
class App;
}

namespace tonkura::cli {

using Arguments = std::vector<std::string>;

// A subcommand that takes its words as they come; returns the exit code.
using CommandFunction = int (*)(const Arguments& arguments);
// A subcommand that declares its options on its CLI11 command and sets the exit code from
// its callback.
using AddCommandFunction = void (*)(CLI::App& command, int& exitCode);

// Gives a words-as-they-come subcommand its command: every word after the name goes to it.
void AddRawCommand(CLI::App& command, CommandFunction run, int& exitCode);
// The function a words-as-they-come subcommand runs; nullptr for any other command.
[[nodiscard]] CommandFunction RawCommandOf(const CLI::App& command);

// Parses a words-as-they-come subcommand's words on the parser it declares its options on.
// Nothing when the command goes on; else the exit code to return at once: 0 after --help,
// 2 after a usage error, 0 while the parser is being described.
[[nodiscard]] std::optional<int> ParseWords(CLI::App& parser, const Arguments& arguments);

// While one lives, ParseWords hands each parser to the describer instead of parsing, so the
// manual page lists the options the command really takes.
class CParserDescription {
public:
    explicit CParserDescription(std::function<void(const CLI::App& parser)> describer);
    ~CParserDescription();
    CParserDescription(const CParserDescription&) = delete;
    CParserDescription& operator=(const CParserDescription&) = delete;
};

// Prints every report to stderr as its line (one line, whatever line breaks the message
// holds), and remembers whether any came.
class CStderrReportSink : public IReportSink {
public:
    CStderrReportSink();
    ~CStderrReportSink() override;
    void Deliver(const Report& report) override;
    [[nodiscard]] bool AnyReport() const { return count_ > 0; }

private:
    int count_ = 0;
};

// Prints a failure the core returned, after the file it concerns: "PATH: TAG CODE message".
// Returns the exit code 1.
int PrintFailure(std::string_view path, const Report& report);

// The exit code of a usage error: 2, with the usage on stderr.
int Usage(std::string_view usage);

}  // namespace tonkura::cli
