// The back ends linked into the binary itself, for the tests and benchmarks that drive the
// program's parts without its modules. No window: they run headless.
#include "BackEndModules.h"

namespace tonkura {

const SynthBackEnds& ProgramSynthBackEnds() { return LinkedSynthBackEnds(); }
const VoiceBackEnds& ProgramVoiceBackEnds() { return LinkedVoiceBackEnds(); }
const WindowBackEnd& ProgramWindowBackEnd() { return NullWindowBackEnd(); }
const MusicXmlFiles& ProgramMusicXmlFiles() { return LinkedMusicXmlFiles(); }

}  // namespace tonkura
