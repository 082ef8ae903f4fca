#pragma once

#include <string>
#include <vector>

#include "engine/KnowledgeBase.h"
#include "styles/StyleLibrary.h"

namespace tonkura::frontend {

// The data shipped with the program, found from this executable: "data" beside it in the
// build tree, else the installed data folder. Empty when there is none.
[[nodiscard]] std::string ShippedDataFolder();

// Where the arrangement's knowledge files are looked for, in order: the program folder,
// beside the executable, then the data shipped with the program.
[[nodiscard]] std::vector<std::string> KnowledgeFolders(const std::string& programFolder);

// Where the shipped style files are looked for.
[[nodiscard]] std::vector<std::string> ShippedStyleFolders();
// The user's own style files: $XDG_DATA_HOME/tonkura/styles.
[[nodiscard]] std::string UserStyleFolder();

// The shipped pattern files, then the user's own: $XDG_DATA_HOME/tonkura/patterns.
[[nodiscard]] PatternFolders PatternFoldersOfProgram();

// The knowledge files and pattern files an arrangement opens, read once.
[[nodiscard]] CKnowledgeBase LoadKnowledge(const std::string& programFolder);

// Reads the shipped styles (each category now or on first use) and the user's own and
// installs them for the catalogue, once, at start-up; each problem met is reported once, when
// its file is read (a bad file stops nothing).
void InstallStyles(StyleFileReading reading);

}  // namespace tonkura::frontend
