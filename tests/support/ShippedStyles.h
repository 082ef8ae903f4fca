#pragma once

#include <memory>

#include "styles/StyleLibrary.h"

namespace tonkura::test {

// The style files of this source tree (data/styles), read as the program reads its own at
// start-up. Every test program that links the catalogue has them installed, read on first use.
[[nodiscard]] std::shared_ptr<const CStyleLibrary> ReadShippedStyles();
void InstallShippedStylesOnFirstUse();

// Installs a library for one scope and puts back the one installed before.
class CScopedStyleLibrary {
public:
    explicit CScopedStyleLibrary(std::shared_ptr<const CStyleLibrary> library);
    ~CScopedStyleLibrary();
    CScopedStyleLibrary(const CScopedStyleLibrary&) = delete;
    CScopedStyleLibrary& operator=(const CScopedStyleLibrary&) = delete;

private:
    std::shared_ptr<const CStyleLibrary> previous_;
};

}  // namespace tonkura::test
