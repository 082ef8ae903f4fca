#pragma once

#include <cstdint>

#include "BackEndTables.h"
#include "common/Report.h"

namespace tonkura {

// Codes of the back-end modules ("MODL").
enum BackEndModuleCode : uint32_t {
    kModlCannotLoad = 0x60000001,
};

// A module that cannot be loaded: which one, and the loader's reason.
[[nodiscard]] Report ModuleReport(uint32_t code, const std::string& detail);

// The program's back ends, each group loaded the first time it is asked for. Never fails: a
// group that cannot be loaded is reported once (MODL 0x60000001) and its null table answers
// from then on, so the program runs without it. Safe from any thread.
[[nodiscard]] const SynthBackEnds& ProgramSynthBackEnds();
[[nodiscard]] const VoiceBackEnds& ProgramVoiceBackEnds();
[[nodiscard]] const WindowBackEnd& ProgramWindowBackEnd();

}  // namespace tonkura
