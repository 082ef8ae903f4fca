#pragma once

#include <memory>

#include "speech/ISpeechEngine.h"

namespace tonkura {

// Speaks through the desktop's speech service, for users whose screen reader uses it; the
// service reads Japanese with whatever module it is configured with. Nothing when no
// service answers (it is not started for us).
[[nodiscard]] std::unique_ptr<ISpeechEngine> OpenSpeechdEngine();

}  // namespace tonkura
