#pragma once

#include <memory>

#include "app/playback/IArranger.h"

namespace tonkura::frontend {

// The arrangement engine as the controller's arranger.
[[nodiscard]] std::unique_ptr<IArranger> MakeEngineArranger();

}  // namespace tonkura::frontend
