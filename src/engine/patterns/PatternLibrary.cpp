/*
 * Gathers patterns from TOML files and settles whether code or a file's table plays a given part
 * and number. LoadShipped and LoadUser both append through LoadFolder to the one list that Find
 * searches. Shipped files must be loaded first, because the earlier definition keeps its number.
 */
#include "engine/patterns/PatternLibrary.h"

#include "common/Files.h"
#include "engine/accompaniment/AccompanimentPatterns.h"
#include "engine/bass/BassPatterns.h"
#include "engine/drums/DrumPatterns.h"

namespace tonkura {

std::span<const PatternEntry> CodePatterns(PatternPart part) {
    switch (part) {
        case PatternPart::Drums: return DrumPatterns();
        case PatternPart::Accompaniment: return AccompanimentPatterns();
        case PatternPart::Bass: return BassPatterns();
    }
    return {};
}

// The result only views the knobs of the code entry and the file, so it must not outlive the
// library.
CPatternKnobs PatternChoice::Knobs() const {
    if (code == nullptr) return {};
    return CPatternKnobs(code->knobs, file != nullptr ? std::span<const PatternKnob>(file->knobs) : std::span<const PatternKnob>{});
}

PatternChoice ChoosePattern(const CPatternLibrary* library, PatternPart part, int number) {
    const PatternDefinition* file = library != nullptr ? library->Find(part, number) : nullptr;
    // A Code file is resolved by its routine: number 40 with routine 13 plays code pattern 13 with
    // the file's knobs.
    if (file != nullptr && file->player == PatternPlayKind::Code) {
        return {FindPatternEntry(CodePatterns(part), file->routine), file};
    }
    if (const PatternEntry* code = FindPatternEntry(CodePatterns(part), number)) return {code, nullptr};
    return {nullptr, file};
}

bool PlayedInCode(PatternPart part, int number) { return FindPatternEntry(CodePatterns(part), number) != nullptr; }

void CPatternLibrary::LoadFolder(const std::string& folder, bool user) {
    for (const std::string& name : ListFiles(folder, "*.toml", kMaxPatternFiles)) {
        PatternFileContents contents = ReadPatternFile(JoinPath(folder, name));
        problems_.insert(problems_.end(), contents.problems.begin(), contents.problems.end());
        if (!contents.pattern) continue;
        PatternDefinition& pattern = *contents.pattern;
        // Only user files are checked against numbers in code, so a shipped Code file may take
        // such a number to tune its knobs. Find also covers files already read from this folder.
        const bool taken = (user && PlayedInCode(pattern.part, pattern.number)) || Find(pattern.part, pattern.number) != nullptr;
        if (taken) {
            problems_.push_back(Report{std::string(kPatternFileTag), pattern_file_error::kBadNumber,
                                       name + ":" + std::to_string(pattern.line) + ": number: " +
                                           std::string(PatternPartName(pattern.part)) + " の " +
                                           std::to_string(pattern.number) + " 番はもうあります。"});
            continue;
        }
        // Growing the vector can move its elements, so pointers from Find must not be kept across
        // a load.
        patterns_.push_back(std::move(pattern));
    }
}

bool CPatternLibrary::LoadShipped(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        // One match settles the folder, even if its files then fail to read; later folders are not
        // tried.
        if (ListFiles(folder, "*.toml", 1).empty()) continue;
        LoadFolder(folder, false);
        return true;
    }
    return false;
}

void CPatternLibrary::LoadUser(const std::string& folder) { LoadFolder(folder, true); }

const PatternDefinition* CPatternLibrary::Find(PatternPart part, int number) const {
    for (const PatternDefinition& pattern : patterns_) {
        if (pattern.part == part && pattern.number == number) return &pattern;
    }
    return nullptr;
}

}  // namespace tonkura
