#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Report.h"

namespace tonkura {

// What is wrong with one data file (a style or pattern file), each fault as a report of the
// file's tag naming the file, the line and the field. At most maxReports are kept, so a
// hostile file's thousands of faults say no more than a few; count() still counts them all.
class CDataFileProblems {
public:
    CDataFileProblems(std::string_view tag, std::string_view fileName, std::vector<Report>& out,
                      int maxReports = std::numeric_limits<int>::max());

    void Add(uint32_t code, int line, std::string_view field, const std::string& what);
    [[nodiscard]] int count() const { return count_; }

private:
    std::string tag_;
    std::string file_;
    std::vector<Report>& out_;
    int maxReports_;
    int count_ = 0;
};

// The codes a kind of data file reports a file it cannot read whole with.
struct DataFileReadCodes {
    uint32_t cannotRead;
    uint32_t tooLarge;
};

// The whole text of the file, reading at most one byte past maxBytes; nothing, with the
// problem added, when it cannot be read or is larger.
[[nodiscard]] std::optional<std::string> ReadDataFileText(const std::string& path, size_t maxBytes,
                                                          DataFileReadCodes codes, CDataFileProblems& problems);

}  // namespace tonkura
