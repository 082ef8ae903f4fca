#pragma once

#include <memory>
#include <string>

#include "app/playback/IArranger.h"

namespace tonkura::frontend {

// The arrangement engine as the controller's arranger. Knowledge files are looked for in
// the program folder first, then in the data shipped with the program.
[[nodiscard]] std::unique_ptr<IArranger> MakeEngineArranger(const std::string& programFolder);

}  // namespace tonkura::frontend
