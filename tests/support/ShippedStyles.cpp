#include "support/ShippedStyles.h"

#include <cstdio>

namespace tonkura::test {

std::shared_ptr<const CStyleLibrary> ReadShippedStyles() {
    auto library = std::make_shared<CStyleLibrary>();
    (void)library->LoadShipped({TONKURA_SHIPPED_STYLES});
    // The style file tests name each problem; here they only must not pass unseen.
    for (const Report& problem : library->problems()) std::fprintf(stderr, "%s\n", problem.Line().c_str());
    return library;
}

void InstallShippedStylesOnFirstUse() { InstallStyleLibraryLoader(ReadShippedStyles); }

CScopedStyleLibrary::CScopedStyleLibrary(std::shared_ptr<const CStyleLibrary> library)
    : previous_(InstalledStyleLibrary()) {
    InstallStyleLibrary(std::move(library));
}

CScopedStyleLibrary::~CScopedStyleLibrary() { InstallStyleLibrary(std::move(previous_)); }

}  // namespace tonkura::test
