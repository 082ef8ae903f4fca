#pragma once

#include "app/MusicXmlFiles.h"

namespace tonkura {

// The MusicXML reader and writer linked into this binary (the module's own, and the tests').
[[nodiscard]] const MusicXmlFiles& LinkedMusicXmlFiles();

}  // namespace tonkura
