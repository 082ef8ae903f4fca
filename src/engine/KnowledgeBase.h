#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Report.h"

namespace tonkura {

struct EngineState;
class CPatternLibrary;

// Where pattern files are read from: the first of the shipped folders that holds any, then
// the user's own folder (may be empty).
struct PatternFolders {
    std::vector<std::string> shipped;
    std::string user;
};

// The knowledge and pattern files every arrangement opens. They are read once, when the
// knowledge base is made, from the first folder of the list that holds each file (the
// program folder, then the executable's, then the installed data folder), so that an
// arrangement touches no file and any number of arrangements may share one base.
class CKnowledgeBase {
public:
    static constexpr size_t kMaxFileBytes = 0x4000;

    CKnowledgeBase() = default;
    explicit CKnowledgeBase(const std::vector<std::string>& folders);
    // The same, with the pattern files of these folders.
    CKnowledgeBase(const std::vector<std::string>& folders, const PatternFolders& patterns);

    // The contents of a file by name (at most 16,384 bytes); none when it was not found.
    // A name that is a path ("/...") is read from there.
    [[nodiscard]] std::optional<std::string> Contents(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const { return Contents(name).has_value(); }

    // The names of the files every installation has.
    [[nodiscard]] static const std::vector<std::string>& FileNames();

    // The patterns read from files (none without pattern folders).
    [[nodiscard]] const CPatternLibrary& patterns() const;
    // What was wrong with the pattern files, each problem once with its file and line;
    // the caller says them.
    [[nodiscard]] const std::vector<Report>& patternProblems() const;

private:
    std::map<std::string, std::string, std::less<>> files_;
    std::shared_ptr<const CPatternLibrary> patterns_;
};

// Reads up to 16,384 bytes of a file; none when it cannot be opened.
[[nodiscard]] std::optional<std::string> ReadKnowledgeFile(const std::string& path);

// The records of a knowledge file: text up to each "|", with spaces and line ends left
// out; records shorter than 9 characters are skipped.
[[nodiscard]] std::vector<std::string> KnowledgeRecords(std::string_view text);

// Chooses the time-chart files and the key's tonic chord for the key and meter.
void SelectKeyFiles(EngineState& state, bool minor);
// Checks that the four files of this arrangement are present, reporting each one that is
// missing; true when the pattern file is there.
bool LoadKnowledgeFiles(EngineState& state, const CKnowledgeBase& knowledge);

}  // namespace tonkura
