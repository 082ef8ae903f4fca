/*
 * Loads the knowledge files into memory when the base is built, picks the ones a key and meter
 * call for, and checks that they are there. Lookups go to the loaded copies, except for names that
 * begin with "/", which go to the disk. SelectKeyFiles has to run before LoadKnowledgeFiles,
 * because it stores the chart names in the state that the check then looks up.
 */
#include "engine/KnowledgeBase.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "common/Files.h"
#include "engine/EngineState.h"
#include "engine/patterns/PatternLibrary.h"

namespace tonkura {

// A file found in none of the folders gets no entry, so Contents later answers nullopt for it.
CKnowledgeBase::CKnowledgeBase(const std::vector<std::string>& folders) {
    for (const std::string& name : FileNames()) {
        for (const std::string& folder : folders) {
            if (folder.empty()) continue;
            // A file that opens but is empty still counts as found and ends the search through the
            // folders.
            if (std::optional<std::string> text = ReadKnowledgeFile(JoinPath(folder, name))) {
                files_.emplace(name, std::move(*text));
                break;
            }
        }
    }
}

CKnowledgeBase::CKnowledgeBase(const std::vector<std::string>& folders, const PatternFolders& patterns)
    : CKnowledgeBase(folders) {
    auto library = std::make_shared<CPatternLibrary>();
    // Without shipped files only the patterns written in code are played.
    library->LoadShipped(patterns.shipped);
    if (!patterns.user.empty()) library->LoadUser(patterns.user);
    // The library is filled first and then held as const, so copies of the base share one library
    // that no longer changes.
    patterns_ = std::move(library);
}

const CPatternLibrary& CKnowledgeBase::patterns() const {
    // The empty library is static so that the returned reference stays valid when no pattern
    // folders were given.
    static const CPatternLibrary kNone;
    return patterns_ ? *patterns_ : kNone;
}

const std::vector<Report>& CKnowledgeBase::patternProblems() const { return patterns().problems(); }

std::optional<std::string> CKnowledgeBase::Contents(std::string_view name) const {
    // Nothing is kept from this read: each call, including one through Has, opens the path again.
    if (!name.empty() && name.front() == '/') return ReadKnowledgeFile(std::string(name));
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

const std::vector<std::string>& CKnowledgeBase::FileNames() {
    static const std::vector<std::string> kNames = {
        "PATTERN.DB",  "PATTERN.DB2", "PATTERN.DBB", "RESOLUT.DB",  "RESOLUT.DB2", "RESOLUT.DBB", "TIMECHT.DB",
        "TIMECHT.DB2", "TIMECHT3.DB", "TIMECHT7.DB", "RESTIME.DB",  "RESTIME.DB2", "RESTIME3.DB", "RESTIME7.DB",
    };
    return kNames;
}

std::optional<std::string> ReadKnowledgeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // The buffer starts at the full limit and is cut to the bytes really read, so a file of 20,000
    // bytes gives its first 16,384.
    std::string text(CKnowledgeBase::kMaxFileBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}

std::vector<std::string> KnowledgeRecords(std::string_view text) {
    std::vector<std::string> records;
    std::string record;
    for (const char c : text) {
        // A zero byte ends the text, and whatever follows the last "|" is dropped, since only a
        // "|" stores a record.
        if (c == '\0') break;
        if (c == ' ' || c == '\r' || c == '\n') continue;
        if (c == '|') {
            // Nine is the least that leaves a character at offset 8, where LoadKnowledgeFiles
            // starts to read the pattern number.
            if (record.size() >= 9) records.push_back(record);
            record.clear();
            continue;
        }
        record.push_back(c);
    }
    return records;
}

void SelectKeyFiles(EngineState& state, bool minor) {
    // Harmony type 6 takes the major branch even in a minor key.
    const bool seventhTonic = state.style.harmonyType == 6;
    if (minor && !seventhTonic) {
        state.tonicChord = MakeChordCode("AmPs");
        state.timeChartFile = "TIMECHT.DB2";
        state.cadenceTimeChartFile = "RESTIME.DB2";
        state.style.keyMode = 2;
    } else {
        state.tonicChord = seventhTonic ? MakeChordCode("CMPs") : MakeChordCode("CMPS");
        state.timeChartFile = "TIMECHT.DB";
        state.cadenceTimeChartFile = "RESTIME.DB";
        state.style.keyMode = 1;
    }
    // These meters replace both charts chosen by the key, but keep its tonic chord and key mode.
    if (state.style.timeClass == 1) {
        state.timeChartFile = "TIMECHT3.DB";
        state.cadenceTimeChartFile = "RESTIME3.DB";
    } else if (state.style.timeClass == 2) {
        state.timeChartFile = "TIMECHT7.DB";
        state.cadenceTimeChartFile = "RESTIME7.DB";
    }
    // This comes last so that the pattern file overrides the tonic chord of either branch.
    if (state.style.patternFile == "PATTERN.DBB") state.tonicChord = MakeChordCode("CMPs");
}

bool LoadKnowledgeFiles(EngineState& state, const CKnowledgeBase& knowledge) {
    const std::optional<std::string> patterns = knowledge.Contents(state.style.patternFile);
    // A missing pattern file ends the check at once; the other three files are then not looked up.
    if (!patterns) {
        state.reporter.Report(engine_error::kPatternFileMissing);
        return false;
    }
    // The pattern numbers the records carry from their ninth character; only read.
    int largest = INT_MIN;
    int smallest = INT_MAX;
    for (const std::string& record : KnowledgeRecords(*patterns)) {
        // A number out of the int range counts as 0 rather than as whatever the C library makes of it.
        int number = 0;
        (void)std::from_chars(record.data() + 8, record.data() + record.size(), number);
        largest = std::max(largest, number);
        smallest = std::min(smallest, number);
    }
    if (!knowledge.Has(state.style.cadenceFile)) state.reporter.Report(engine_error::kCadenceFileMissing);
    if (!knowledge.Has(state.timeChartFile)) state.reporter.Report(engine_error::kTimeChartMissing);
    if (!knowledge.Has(state.cadenceTimeChartFile)) state.reporter.Report(engine_error::kCadenceTimeChartMissing);
    return true;
}

}  // namespace tonkura
