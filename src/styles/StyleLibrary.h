#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/Random.h"
#include "common/Report.h"
#include "styles/StyleFile.h"
#include "styles/StyleNames.h"

namespace tonkura {

// Bounds on a user's styles folder.
inline constexpr int kMaxUserStyleFiles = 32;

// A category of the user's own, spoken by the name in its file.
struct UserStyleCategory {
    std::string name;
    std::string file;
    std::vector<StyleDefinition> styles;
};

// When the shipped category files are read.
enum class StyleFileReading {
    AtOnce,
    // A category's file the first time one of its styles is asked for: a subcommand that
    // arranges in one style reads one file, not nine.
    OnFirstUse,
};

// The styles read from files: the shipped categories 0..8, then the user's own. Read at
// start-up (a shipped category perhaps on first use) and never changed after, so any thread
// may read it.
class CStyleLibrary {
public:
    // Reads the nine category files from the first folder that holds any of them; true when
    // one did. A category whose file is missing or unreadable as a whole gives one problem,
    // naming the category, and no styles; the others load. No such folder is one problem.
    // Read on first use, a category's problems go to `laterProblems` when it is read instead
    // of to problems().
    bool LoadShipped(const std::vector<std::string>& folders, StyleFileReading reading = StyleFileReading::AtOnce,
                     std::function<void(const Report&)> laterProblems = {});
    // Reads every *.toml file of the folder (at most kMaxUserStyleFiles, by name).
    void LoadUser(const std::string& folder);

    // None when no file gave this slot.
    [[nodiscard]] const StyleDefinition* Find(int category, int slot) const;
    [[nodiscard]] const std::vector<UserStyleCategory>& userCategories() const { return user_; }
    // Every problem met, each once, with its file and line.
    [[nodiscard]] const std::vector<Report>& problems() const { return problems_; }
    [[nodiscard]] bool shippedLoaded() const { return shippedLoaded_; }

private:
    struct ShippedCategory {
        std::once_flag read;
        std::vector<StyleDefinition> styles;
    };
    // The category's styles, its file read first if it has not been.
    const std::vector<StyleDefinition>& Shipped(int category) const;
    void ReadCategory(int category, std::vector<Report>& problems) const;

    std::string shippedFolder_;
    std::function<void(const Report&)> laterProblems_;
    mutable std::array<ShippedCategory, kStyleCategoryCount> shipped_;
    std::vector<UserStyleCategory> user_;
    std::vector<Report> problems_;
    bool shippedLoaded_ = false;
};

// The record of a definition as the catalogue builds it: the defaults' figure is drawn from
// the generator (as every style's build draws one) unless the style keeps the fixed figure.
[[nodiscard]] StyleParams BuildDefinition(const StyleDefinition& definition, CRandom& random);

// The spoken name of a built-in style the installed library gives; empty for a slot no file
// gives (its category's file missing or unreadable, or a slot without a style), so such a
// style is neither listed nor spoken nor chosen, and plays as an undefined one.
[[nodiscard]] std::string_view DefinedStyleName(int category, int slot);
// True when some slot of a built-in category has a defined style.
[[nodiscard]] bool CategoryHasStyles(int category);

// The library the catalogue builds from, installed once by the program at start-up.
void InstallStyleLibrary(std::shared_ptr<const CStyleLibrary> library);
[[nodiscard]] std::shared_ptr<const CStyleLibrary> InstalledStyleLibrary();

// Where nothing is installed, the first InstalledStyleLibrary() installs what this gives: for
// test programs, most of whose tests never build a style and need not read the files.
void InstallStyleLibraryLoader(std::function<std::shared_ptr<const CStyleLibrary>()> loader);

}  // namespace tonkura
