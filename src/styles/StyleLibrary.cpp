/*
 * Keeps the styles read from files and hands them out by category and slot. LoadShipped picks one
 * folder and either reads its category files at once or leaves each to the first Find that needs
 * it; LoadUser adds further categories after the shipped ones. Both must run before the library is
 * shared, since only the shipped reading is guarded for several threads. The free functions at the
 * end hold one library for the whole program and ask it which built-in names have a style behind
 * them.
 */
#include "styles/StyleLibrary.h"

#include <atomic>
#include <mutex>

#include "common/Files.h"
#include "styles/CStyleCatalogue.h"

namespace tonkura {
namespace {

std::atomic<std::shared_ptr<const CStyleLibrary>>& Installed() {
    // Readers take a counted reference of their own, so a library replaced by a later store lives
    // on until its last reader lets go.
    static std::atomic<std::shared_ptr<const CStyleLibrary>> library;
    return library;
}

struct Loader {
    std::mutex mutex;
    std::function<std::shared_ptr<const CStyleLibrary>()> load;
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

bool HoldsAnyCategoryFile(const std::string& folder) {
    for (int category = 0; category < kStyleCategoryCount; ++category) {
        if (FileExists(JoinPath(folder, CategoryFileName(category)))) return true;
    }
    return false;
}

}  // namespace

void CStyleLibrary::ReadCategory(int category, std::vector<Report>& problems) const {
    StyleFileContents contents = ReadStyleFile(JoinPath(shippedFolder_, CategoryFileName(category)));
    // A file that gave some styles goes to the other branch even with problems, and there each
    // problem is reported.
    if (contents.styles.empty() && !contents.problems.empty()) {
        // A file missing or unreadable as a whole costs its category, said once with the
        // category's name; the other categories load.
        const Report& first = contents.problems.front();
        problems.push_back(Report{first.tag, first.code,
                                  std::string(CategoryName(category)) + "の音楽スタイルを読めませんでした。" + first.message});
    } else {
        problems.insert(problems.end(), contents.problems.begin(), contents.problems.end());
    }
    shipped_[static_cast<size_t>(category)].styles = std::move(contents.styles);
}

const std::vector<StyleDefinition>& CStyleLibrary::Shipped(int category) const {
    ShippedCategory& shipped = shipped_[static_cast<size_t>(category)];
    // Threads that ask for the same category wait here until its one reading is done; after that
    // the list no longer changes. The problem handler runs inside this call, so it must not ask
    // for the same category, or it would wait for itself.
    std::call_once(shipped.read, [this, category] {
        // This uses up the flag with an empty list, so LoadShipped has to come before the first
        // Find.
        if (shippedFolder_.empty()) return;
        std::vector<Report> problems;
        ReadCategory(category, problems);
        if (laterProblems_) {
            for (const Report& problem : problems) laterProblems_(problem);
        }
    });
    return shipped.styles;
}

bool CStyleLibrary::LoadShipped(const std::vector<std::string>& folders, StyleFileReading reading,
                                std::function<void(const Report&)> laterProblems) {
    for (const std::string& folder : folders) {
        // The first folder with even one category file is taken whole: categories it lacks are not
        // looked for in later folders.
        if (!HoldsAnyCategoryFile(folder)) continue;
        shippedFolder_ = folder;
        shippedLoaded_ = true;
        if (reading == StyleFileReading::OnFirstUse) {
            laterProblems_ = std::move(laterProblems);
            return true;
        }
        for (int category = 0; category < kStyleCategoryCount; ++category) {
            // Goes through the same flag as Shipped(), which then finds the category read and does
            // not open the file again.
            std::call_once(shipped_[static_cast<size_t>(category)].read,
                           [this, category] { ReadCategory(category, problems_); });
        }
        return true;
    }
    problems_.push_back(Report{std::string(kStyleFileTag), style_file_error::kNoShippedStyles,
                               "音楽スタイルのフォルダ (styles) が見つかりません。"});
    return false;
}

void CStyleLibrary::LoadUser(const std::string& folder) {
    for (const std::string& name : ListFiles(folder, "*.toml", kMaxUserStyleFiles)) {
        StyleFileContents contents = ReadStyleFile(JoinPath(folder, name));
        problems_.insert(problems_.end(), contents.problems.begin(), contents.problems.end());
        // Such a file reports its problems but takes no category number, so the files after it
        // move up by one.
        if (contents.styles.empty()) continue;
        // The file name loses its last five characters, the ending .toml: folk.toml gives folk.
        UserStyleCategory category;
        // A user's file without a name of its own is called by its file name.
        category.name = !contents.categoryName.empty() ? contents.categoryName : name.substr(0, name.size() - 5);
        category.file = name;
        category.styles = std::move(contents.styles);
        user_.push_back(std::move(category));
    }
}

const StyleDefinition* CStyleLibrary::Find(int category, int slot) const {
    const std::vector<StyleDefinition>* styles = nullptr;
    if (category >= 0 && category < kStyleCategoryCount) {
        styles = &Shipped(category);
    } else if (category >= kStyleCategoryCount && category < kStyleCategoryCount + static_cast<int>(user_.size())) {
        // User categories are numbered on from the shipped ones: with nine shipped, category 9 is
        // user_[0] and 10 is user_[1].
        styles = &user_[static_cast<size_t>(category - kStyleCategoryCount)].styles;
    }
    if (styles == nullptr) return nullptr;
    // Searched by the slot field, as a file may leave gaps; of two definitions with one slot the
    // first wins.
    for (const StyleDefinition& definition : *styles) {
        if (definition.slot == slot) return &definition;
    }
    return nullptr;
}

StyleParams BuildDefinition(const StyleDefinition& definition, CRandom& random) {
    StyleParams defaults;
    // Done even for a fixed figure, so that the generator moves on alike for both kinds of style.
    ApplyStyleDefaults(defaults, random);
    StyleParams record = definition.record;
    if (!definition.fixedFigure) record.patternData = defaults.patternData;
    return record;
}

std::string_view DefinedStyleName(int category, int slot) {
    const std::string_view name = StyleName(category, slot);
    if (name.empty()) return name;
    const auto library = InstalledStyleLibrary();
    return library && library->Find(category, slot) != nullptr ? name : std::string_view{};
}

bool CategoryHasStyles(int category) {
    // Starts at 1 because slot 0 is the random-style entry. The first named slot may cause the
    // category's file to be read.
    for (int slot = 1; slot < kStyleSlotCount; ++slot) {
        if (!DefinedStyleName(category, slot).empty()) return true;
    }
    return false;
}

void InstallStyleLibrary(std::shared_ptr<const CStyleLibrary> library) { Installed().store(std::move(library)); }

std::shared_ptr<const CStyleLibrary> InstalledStyleLibrary() {
    if (auto library = Installed().load()) return library;
    Loader& loader = TheLoader();
    const std::lock_guard lock(loader.mutex);
    if (auto library = Installed().load()) return library;  // loaded by another thread meanwhile
    if (!loader.load) return nullptr;
    // Runs with the mutex held, so the loader must not call InstalledStyleLibrary itself. A null
    // result is not remembered as final: the next call tries again.
    std::shared_ptr<const CStyleLibrary> library = loader.load();
    Installed().store(library);
    return library;
}

void InstallStyleLibraryLoader(std::function<std::shared_ptr<const CStyleLibrary>()> loader) {
    Loader& installed = TheLoader();
    const std::lock_guard lock(installed.mutex);
    installed.load = std::move(loader);
}

}  // namespace tonkura
