#include "KnowledgeFolders.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/Folders.h"
#include "common/Files.h"
#include "styles/StyleLibrary.h"

namespace tonkura::frontend {
namespace {

std::string ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

}  // namespace

std::vector<std::string> KnowledgeFolders(const std::string& programFolder) {
    std::vector<std::string> folders = {programFolder};
    const std::string executable = ExecutableFolder();
    if (!executable.empty()) {
        folders.push_back(executable);
        folders.push_back(JoinPath(executable, "data/knowledge"));
        const std::string shipped = ShippedDataFolder(JoinPath(executable, "tonkura"));
        if (!shipped.empty()) folders.push_back(JoinPath(shipped, "knowledge"));
    }
#ifdef TONKURA_INSTALLED_DATA
    folders.push_back(JoinPath(TONKURA_INSTALLED_DATA, "knowledge"));
#endif
    return folders;
}

std::vector<std::string> ShippedStyleFolders() {
    std::vector<std::string> folders;
    const std::string executable = ExecutableFolder();
    if (!executable.empty()) {
        folders.push_back(JoinPath(executable, "data/styles"));
        const std::string shipped = ShippedDataFolder(JoinPath(executable, "tonkura"));
        if (!shipped.empty()) folders.push_back(JoinPath(shipped, "styles"));
    }
#ifdef TONKURA_INSTALLED_DATA
    folders.push_back(JoinPath(TONKURA_INSTALLED_DATA, "styles"));
#endif
    return folders;
}

std::string UserStyleFolder() { return JoinPath(DefaultProgramFolder(), "styles"); }

void InstallStyles() {
    auto library = std::make_shared<CStyleLibrary>();
    // Without shipped files the catalogue keeps its built-in tables.
    if (!library->LoadShipped(ShippedStyleFolders())) return;
    library->LoadUser(UserStyleFolder());
    for (const Report& problem : library->problems()) ReportError(problem);
    InstallStyleLibrary(std::move(library));
}

}  // namespace tonkura::frontend
