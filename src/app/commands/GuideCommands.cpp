/*
 * Binds the status and exit commands, and holds the shared answer for commands that cannot be used
 * yet.
 */
#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"

namespace tonkura {

void SpeakNotYet(CGuideDlg& guide) { guide.SpeakText("この機能はまだ使えません。"); }

void RegisterGuideCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    // The id itself is the status number.
    registry.AddRange(1, 8, [&guide](uint32_t id) { guide.ShowStatus(static_cast<int>(id)); });
    registry.Add(9, [&guide](uint32_t) { guide.Window().Close(); });
}

}  // namespace tonkura
