/*
 * Checks how the program's data folder and the user's documents folder are derived from
 * environment variables and user-dirs.dirs. Each test points HOME at a temporary folder, and
 * scoped guards put the variables back when they go out of scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Folders.h"
#include "support/TemporaryFolder.h"

namespace tonkura {
namespace {

// Sets an environment variable for the test's lifetime.
class CEnvironment {
public:
    CEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied, since the pointer from getenv may not survive the setenv below; an unset
        // variable stays nullopt, so the destructor unsets it again instead of leaving it empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~CEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    CEnvironment(const CEnvironment&) = delete;
    CEnvironment& operator=(const CEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(FoldersTest, ProgramFolderFollowsXdgDataHome) {
    test::CTemporaryFolder home;
    CEnvironment homeVariable("HOME", home.Path());
    {
        CEnvironment data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(DefaultProgramFolder(), home.Path() + "/.local/share/tonkura");
    }
    {
        CEnvironment data("XDG_DATA_HOME", "/var/data");
        EXPECT_EQ(DefaultProgramFolder(), "/var/data/tonkura");
    }
    {
        CEnvironment data("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
        EXPECT_EQ(DefaultProgramFolder(), home.Path() + "/.local/share/tonkura");
    }
    // Neither a nor b exists yet, so EnsureFolder has to create the parents too.
    const std::string created = home.Path() + "/a/b/tonkura";
    ASSERT_TRUE(EnsureFolder(created));
    EXPECT_TRUE(std::filesystem::is_directory(created));
}

TEST(FoldersTest, DocumentsFolderFromUserDirsElseHome) {
    test::CTemporaryFolder home;
    CEnvironment homeVariable("HOME", home.Path());
    // Unset so that the session's own values cannot decide the result and the lookup falls back to
    // .config under HOME.
    CEnvironment config("XDG_CONFIG_HOME", std::nullopt);
    CEnvironment documents("XDG_DOCUMENTS_DIR", std::nullopt);
    EXPECT_EQ(DocumentsFolder(), home.Path());
    std::filesystem::create_directories(home.Path() + "/.config");
    const std::string dirs = "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
    home.Write(".config/user-dirs.dirs", std::vector<uint8_t>(dirs.begin(), dirs.end()));
    EXPECT_EQ(DocumentsFolder(), home.Path());  // named, but not there
    // Only the folder is new here, so the answer must be worked out afresh on each call.
    std::filesystem::create_directories(home.Path() + "/Docs");
    EXPECT_EQ(DocumentsFolder(), home.Path() + "/Docs");
}

}  // namespace
}  // namespace tonkura
