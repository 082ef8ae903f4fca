#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/Report.h"
#include "engine/PatternContext.h"
#include "engine/patterns/PatternFile.h"

namespace tonkura {

// Bounds on a patterns folder.
inline constexpr int kMaxPatternFiles = 256;

// The patterns read from files: the shipped ones, then the user's own. A user's file may
// add a number but never replace one the program or its shipped files already play.
// Read once and never changed after, so any thread may read it.
class CPatternLibrary {
public:
    // Reads every *.toml file of the first folder that holds any; true when one did.
    bool LoadShipped(const std::vector<std::string>& folders);
    // Reads every *.toml file of the folder (at most kMaxPatternFiles, by name).
    void LoadUser(const std::string& folder);

    // None when no file gave this number.
    [[nodiscard]] const PatternDefinition* Find(PatternPart part, int number) const;
    [[nodiscard]] std::span<const PatternDefinition> patterns() const { return patterns_; }
    // Every problem met, each once, with its file and line.
    [[nodiscard]] const std::vector<Report>& problems() const { return problems_; }

private:
    void LoadFolder(const std::string& folder, bool user);

    std::vector<PatternDefinition> patterns_;
    std::vector<Report> problems_;
};

// What plays a number: a pattern in code, with the knobs of the file that names it (a file's
// Code player may play it under a number of its own), or a file's table.
struct PatternChoice {
    const PatternEntry* code = nullptr;
    const PatternDefinition* file = nullptr;
    // The knobs the code plays with: the file's where it has one, the code's own elsewhere.
    [[nodiscard]] CPatternKnobs Knobs() const;
};
[[nodiscard]] PatternChoice ChoosePattern(const CPatternLibrary* library, PatternPart part, int number);

// True when the engine plays this number in code (not from a file's table).
[[nodiscard]] bool PlayedInCode(PatternPart part, int number);
// The patterns in code of a part, by number.
[[nodiscard]] std::span<const PatternEntry> CodePatterns(PatternPart part);

}  // namespace tonkura
