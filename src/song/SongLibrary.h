#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Status.h"

namespace tonkura {

// The folder of the song library beside the program.
inline constexpr const char* kSongLibraryFolder = "Archive";
// A famous flag of this or more marks a well-known song of the library.
inline constexpr uint8_t kFamousSongFlag = 100;

// Names (without the folder) of the song files in the folder: regular files whose name
// ends in ".mwd" in any case, sorted by name. Nothing for a folder that cannot be read.
[[nodiscard]] std::vector<std::string> ListSongFiles(const std::string& folder);

// What the chooser says of a song file; read when the user steps onto it.
struct SongSummary {
    std::string title;
    bool famous = false;
};
[[nodiscard]] Result<SongSummary> ReadSongSummary(const std::string& path);

// Fills the program folder's song library from the shipped one when the library is missing
// or holds no song file. A file of the same name is never replaced. Returns how many files
// were copied; a copy that fails stops, and its report (returned, not said) names the file.
[[nodiscard]] Result<int> InstallSongLibrary(const std::string& shippedFolder, const std::string& programFolder);

}  // namespace tonkura
