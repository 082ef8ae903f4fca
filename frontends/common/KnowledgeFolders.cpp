/*
 * Works out where knowledge, style and pattern files lie, from the running executable's path and
 * the user's folders, and loads them from there. A shipped location that cannot be determined is
 * left out of the lists.
 */
#include "KnowledgeFolders.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/Folders.h"
#include "common/Files.h"
#include "styles/StyleLibrary.h"

namespace tonkura::frontend {
namespace {

// The link names the running binary, so the result does not depend on the working directory; a
// failed read gives an empty path.
std::string ExecutablePath() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace

std::string ShippedDataFolder() {
    const std::string executable = ExecutablePath();
    return executable.empty() ? std::string() : tonkura::ShippedDataFolder(executable);
}

// With the program folder /home/u/t and the executable /opt/t/bin/x, the list starts /home/u/t,
// /opt/t/bin; the shipped "knowledge" folder comes last, if there is one.
std::vector<std::string> KnowledgeFolders(const std::string& programFolder) {
    std::vector<std::string> folders = {programFolder};
    const std::string executable = ExecutablePath();
    if (!executable.empty()) folders.push_back(std::filesystem::path(executable).parent_path().string());
    const std::string shipped = ShippedDataFolder();
    if (!shipped.empty()) folders.push_back(JoinPath(shipped, "knowledge"));
    return folders;
}

std::vector<std::string> ShippedStyleFolders() {
    const std::string shipped = ShippedDataFolder();
    if (shipped.empty()) return {};
    return {JoinPath(shipped, "styles")};
}

PatternFolders PatternFoldersOfProgram() {
    PatternFolders folders;
    const std::string shipped = ShippedDataFolder();
    if (!shipped.empty()) folders.shipped.push_back(JoinPath(shipped, "patterns"));
    // Built on the default program folder, so another folder passed to LoadKnowledge moves the
    // knowledge lookup but not the user's patterns.
    folders.user = JoinPath(DefaultProgramFolder(), "patterns");
    return folders;
}

CKnowledgeBase LoadKnowledge(const std::string& programFolder) {
    return CKnowledgeBase(KnowledgeFolders(programFolder), PatternFoldersOfProgram());
}

std::string UserStyleFolder() { return JoinPath(DefaultProgramFolder(), "styles"); }

void InstallStyles(StyleFileReading reading) {
    auto library = std::make_shared<CStyleLibrary>();
    // Missing or broken files cost only their own styles: the rest load and the program runs.
    (void)library->LoadShipped(ShippedStyleFolders(), reading, [](const Report& problem) { ReportError(problem); });
    library->LoadUser(UserStyleFolder());
    for (const Report& problem : library->problems()) ReportError(problem);
    // Handed over last, once the user's styles have been loaded and their problems reported.
    InstallStyleLibrary(std::move(library));
}

}  // namespace tonkura::frontend
