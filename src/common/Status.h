#pragma once

#include <optional>
#include <utility>

#include "common/Report.h"

namespace tonkura {

// The outcome of an operation that can fail: success, or the report that says why.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Failed(Report report) { return Status(std::move(report)); }

    explicit operator bool() const { return !report_.has_value(); }
    // Only meaningful on failure.
    [[nodiscard]] const Report& report() const { return *report_; }

private:
    Status() = default;
    explicit Status(Report report) : report_(std::move(report)) {}
    std::optional<Report> report_;
};

// A value, or the report that says why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Result(Status failure) : report_(failure.report()) {}  // NOLINT(google-explicit-constructor)

    explicit operator bool() const { return value_.has_value(); }
    [[nodiscard]] T& value() { return *value_; }
    [[nodiscard]] const T& value() const { return *value_; }
    [[nodiscard]] const Report& report() const { return *report_; }
    [[nodiscard]] Status status() const { return value_ ? Status::Ok() : Status::Failed(*report_); }

private:
    std::optional<T> value_;
    std::optional<Report> report_;
};

// Reports the failure and returns it, for the common "report and give up" path.
inline Status ReportAndFail(Report report) {
    ReportError(report);
    return Status::Failed(std::move(report));
}

}  // namespace tonkura
