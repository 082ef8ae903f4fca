#include "cli/CliCommon.h"

namespace tonkura::cli {
int SongCommand(const Arguments&) { return Usage("tonkura song new|dump ..."); }
}  // namespace tonkura::cli
