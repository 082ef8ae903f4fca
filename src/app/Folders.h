#pragma once

#include <string>

#include "common/Status.h"

namespace tonkura {

// The per-user folder that holds setup.ini, shortcut.dat, temp.mid and Archive/:
// $XDG_DATA_HOME/tonkura, by default ~/.local/share/tonkura.
[[nodiscard]] std::string DefaultProgramFolder();
// Creates the folder and its parents when they are missing.
[[nodiscard]] Status EnsureFolder(const std::string& path);
// The user's documents folder (XDG), else the home folder.
[[nodiscard]] std::string DocumentsFolder();
// Data shipped with the program: "data" beside the executable in the build tree, else the
// installed data folder relative to the executable (../share/tonkura). Empty when neither
// exists.
[[nodiscard]] std::string ShippedDataFolder(const std::string& executablePath);

}  // namespace tonkura
