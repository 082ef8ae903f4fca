/*
 * Works out the folders the program uses and creates one on request. The choices start from
 * environment variables, or from the executable's path for shipped data, and fall back step by
 * step. Nothing is cached, so a later call can give another answer if the environment or the disk
 * has changed.
 */
#include "app/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "common/Files.h"
#include "common/GeneralErrors.h"

namespace tonkura {
namespace {

// An unset variable and an empty one both give an empty string, so callers need one test.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    return home.empty() ? std::string("/") : home;
}

bool IsFolder(const std::string& path) {
    // With an error_code the check doesn't throw; a path that can't be examined counts as no
    // folder.
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: "$HOME/Documents" or an absolute path.
std::string DocumentsFromUserDirs(const std::string& home) {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty()) config = JoinPath(home, ".config");
    std::ifstream file(JoinPath(config, "user-dirs.dirs"));
    std::string line;
    while (std::getline(file, line)) {
        constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
        if (!line.starts_with(kKey)) continue;
        std::string value = line.substr(kKey.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // 5 is the length of "$HOME", so "$HOME/Documents" becomes the home folder followed by
        // "/Documents".
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        return value;
    }
    return {};
}

}  // namespace

std::string DefaultProgramFolder() {
    std::string data = Environment("XDG_DATA_HOME");
    // A relative value is ignored, since its meaning would change with the current directory.
    if (data.empty() || data.front() != '/') data = JoinPath(HomeFolder(), ".local/share");
    return JoinPath(data, "tonkura");
}

Status EnsureFolder(const std::string& path) {
    if (Status length = CheckPathLength(path); !length) return length;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) return Status::Failed(FileReport(error.value(), FileAccess::Write));
    if (!IsFolder(path)) return Status::Failed(FileReport(ENOTDIR, FileAccess::Write));
    return Status::Ok();
}

std::string DocumentsFolder() {
    const std::string home = HomeFolder();
    std::string documents = Environment("XDG_DOCUMENTS_DIR");
    // The file is read only when the variable is empty. A variable that names no existing folder
    // leads straight to the home folder.
    if (documents.empty()) documents = DocumentsFromUserDirs(home);
    return IsFolder(documents) ? documents : home;
}

std::string ShippedDataFolder(const std::string& executablePath) {
    const std::filesystem::path folder = std::filesystem::path(executablePath).parent_path();
    // Relative to the executable, so an installed tree works wherever it is unpacked.
    for (const std::filesystem::path& candidate : {folder / "data", (folder / TONKURA_DATA_FROM_BINARY).lexically_normal()}) {
        if (IsFolder(candidate.string())) return candidate.string();
    }
    return {};
}

}  // namespace tonkura
