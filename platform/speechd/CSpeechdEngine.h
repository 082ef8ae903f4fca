#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "speech/ISpeechEngine.h"

namespace tonkura {

// Speaks through the desktop's speech service, for users whose screen reader uses it; the
// service reads Japanese with whatever module it is configured with. Nothing when no
// service answers (it is not started for us).
[[nodiscard]] std::unique_ptr<ISpeechEngine> OpenSpeechdEngine();
// The service's Japanese voices, asked over a connection of its own so that speaking is never
// held up by the answer; nothing when no service answers. The service lists every voice of
// every module: this takes seconds, so never on the window thread.
[[nodiscard]] std::optional<std::vector<VoiceInfo>> ListSpeechdJapaneseVoices();
// Gives an engine from OpenSpeechdEngine its voice list, so it never asks the service; the
// first voice counts as current (the service's choice for Japanese). False for other engines.
bool ProvideSpeechdVoices(ISpeechEngine& engine, std::vector<VoiceInfo> voices);

}  // namespace tonkura
