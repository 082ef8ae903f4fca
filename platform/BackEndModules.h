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
// The MusicXML reader and writer, loaded the first time one of them is called (not when
// the table is taken). Without the module each call fails with the MODL report saying
// why, which the caller says as its failure.
[[nodiscard]] const MusicXmlFiles& ProgramMusicXmlFiles();

}  // namespace tonkura
