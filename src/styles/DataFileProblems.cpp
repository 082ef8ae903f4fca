/*
 * Collects the faults of a data file as reports and loads its text under a byte limit. A failed
 * load goes to the same collector as later faults, so the caller gets an empty optional and the
 * reason.
 */
#include "styles/DataFileProblems.h"

#include <fstream>
#include <utility>

namespace tonkura {

CDataFileProblems::CDataFileProblems(std::string_view tag, std::string_view fileName, std::vector<Report>& out,
                                     int maxReports)
    : tag_(tag), file_(fileName), out_(out), maxReports_(maxReports) {}

void CDataFileProblems::Add(uint32_t code, int line, std::string_view field, const std::string& what) {
    ++count_;
    if (count_ > maxReports_) return;
    std::string message = file_ + ":" + std::to_string(line) + ": ";
    if (!field.empty()) message += std::string(field) + ": ";
    message += what;
    out_.push_back(Report{tag_, code, std::move(message)});
}

std::optional<std::string> ReadDataFileText(const std::string& path, size_t maxBytes, DataFileReadCodes codes,
                                            CDataFileProblems& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.Add(codes.cannotRead, 0, {}, "ファイルが見つからないか、読めませんでした。");
        return std::nullopt;
    }
    std::string text;
    // Asking for one byte too many tells a file of exactly maxBytes from a larger one without
    // reading the rest.
    text.resize(maxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) {
        problems.Add(codes.tooLarge, 0, {}, "ファイルが " + std::to_string(maxBytes) + " バイトを超えています。");
        return std::nullopt;
    }
    return text;
}

}  // namespace tonkura
