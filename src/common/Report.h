#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonkura {

// One error report: a four-letter module tag, a 32-bit code and the message of the
// module's table. Its line is the tag, the code in eight hex digits, a space, the message.
struct Report {
    std::string tag;
    uint32_t code = 0;
    std::string message;

    [[nodiscard]] std::string Line() const;
    bool operator==(const Report&) const = default;
};

// Where reports go: the spoken error channel in the program, stderr in the command-line
// tools, a recording list in tests.
class IReportSink {
public:
    virtual ~IReportSink() = default;
    virtual void Deliver(const Report& report) = 0;
};

// Hands a report to the sink of the calling thread's job (CThreadReportSink) or, where the
// thread runs no job, to the program's sink. Reports made before the program has a sink
// are queued (up to a bound) and delivered when one arrives. Safe from any thread.
void ReportError(const Report& report);

// Installs the program's sink, the one the front end creates (the spoken error channel,
// stderr in the tools); nullptr removes it. Queued reports are delivered to the new sink.
void SetReportSink(IReportSink* sink);

// Installs the program's sink for the lifetime of this object and restores the previous
// one after.
class CScopedReportSink {
public:
    explicit CScopedReportSink(IReportSink& sink);
    ~CScopedReportSink();
    CScopedReportSink(const CScopedReportSink&) = delete;
    CScopedReportSink& operator=(const CScopedReportSink&) = delete;

private:
    IReportSink* previous_;
};

// Sends every report made on the constructing thread to the sink for the lifetime of this
// object, so that a job on a worker thread (an arrangement, an import) keeps its reports
// apart from the program's and from other jobs'. Scopes nest; each restores the one before.
// A sink that passes a report on through ReportError hands it to the next scope out (or
// the program's sink), never back to itself.
class CThreadReportSink {
public:
    explicit CThreadReportSink(IReportSink& sink);
    ~CThreadReportSink();
    CThreadReportSink(const CThreadReportSink&) = delete;
    CThreadReportSink& operator=(const CThreadReportSink&) = delete;

private:
    friend void ReportError(const Report& report);
    IReportSink& sink_;
    CThreadReportSink* outer_;
};

}  // namespace tonkura
