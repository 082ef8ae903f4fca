#pragma once

#include <string>
#include <vector>

namespace tonkura::frontend {

// Where the arrangement's knowledge files are looked for, in order: the program folder,
// beside the executable, then the data shipped with the program.
[[nodiscard]] std::vector<std::string> KnowledgeFolders(const std::string& programFolder);

}  // namespace tonkura::frontend
