#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"

namespace tonkura {

void RegisterFileCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.Add(257, [&guide](uint32_t) { guide.NewSong(4); });
    registry.Add(338, [&guide](uint32_t) { guide.NewSong(3); });
    for (const uint32_t id : {258u, 259u, 260u, 261u, 266u, 337u}) {
        registry.Add(id, [&guide](uint32_t) { SpeakNotYet(guide); });
    }
}

}  // namespace tonkura
