/*
 * Binds commands 262 and 263 to PlayOrStop, passing false and true; with a null playback both are
 * still registered but only call SpeakNotYet, so neither lacks a handler.
 */
#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/commands/CommandGroups.h"
#include "app/playback/CPlayback.h"

namespace tonkura {

void RegisterPlaybackCommands(CCommandRegistry& registry, CGuideDlg& guide, CPlayback* playback) {
    if (playback == nullptr) {
        for (const uint32_t id : {262u, 263u}) registry.Add(id, [&guide](uint32_t) { SpeakNotYet(guide); });
        return;
    }
    registry.Add(262, [playback](uint32_t) { playback->PlayOrStop(false); });
    registry.Add(263, [playback](uint32_t) { playback->PlayOrStop(true); });
}

}  // namespace tonkura
