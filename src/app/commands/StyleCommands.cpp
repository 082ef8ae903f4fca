#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"

namespace tonkura {

void RegisterStyleCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    const auto notYet = [&guide](uint32_t) { SpeakNotYet(guide); };
    for (const uint32_t id : {264u, 265u, 267u, 268u}) registry.Add(id, notYet);
    registry.AddRange(513, 520, notYet);
}

}  // namespace tonkura
