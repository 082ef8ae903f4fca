/*
 * Turns a key press into a command by searching the dialog's shortcut table, or puts the menu on
 * top of the stack when Alt is pressed alone.
 */
#include "app/modes/CNormalMode.h"

#include <memory>

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/modes/CKeyModeStack.h"
#include "app/modes/CMenuMode.h"

namespace tonkura {

bool CNormalMode::OnKey(const KeyPress& key, CKeyModeStack& modes) {
    if (IsLoneAlt(key)) {
        auto menu = std::make_unique<CMenuMode>(guide_);
        // Taken before the move leaves menu null; the stack owns the object afterwards.
        CMenuMode& opened = *menu;
        modes.Push(std::move(menu));
        opened.Open();
        return true;
    }
    for (const ShortcutEntry& entry : guide_.Shortcuts()) {
        if (entry.virtualKey == key.virtualKey && entry.ctrl == (key.ctrl ? 1u : 0u) &&
            entry.shift == (key.shift ? 1u : 0u) && entry.alt == (key.alt ? 1u : 0u)) {
            guide_.RunCommand(entry.commandId);
            return true;
        }
    }
    return false;
}

}  // namespace tonkura
