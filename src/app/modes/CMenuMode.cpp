/*
 * Runs the spoken command menu. ChooseGroup fills items_ from the command table and clears the
 * selection, the arrow keys move item_ through that list, and Enter hands the chosen command to
 * the dialog. Keys without a meaning here are swallowed, so shortcuts do not fire while the menu
 * is open, except for Alt combinations.
 */
#include "app/modes/CMenuMode.h"

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/TextJoin.h"
#include "app/modes/CKeyModeStack.h"

namespace tonkura {

bool IsLoneAlt(const KeyPress& key) { return key.virtualKey == vk::kMenu && key.alt && !key.ctrl && !key.shift; }

void CMenuMode::Open() { ChooseGroup(1); }

void CMenuMode::ChooseGroup(int group) {
    group_ = group;
    guide_.SpeakText(kCommandGroups[static_cast<size_t>(group_)].name);
    items_.clear();
    const uint32_t code = kCommandGroups[static_cast<size_t>(group_)].code;
    for (const CommandInfo& info : CommandTable()) {
        // Stores pointers into the command table, so its entries must stay in place while the menu
        // is open.
        if (info.groupCode == code) items_.push_back(&info);
    }
    // -1 means no item has been read yet; OnKey relies on it for the first Up, Down or Enter in a
    // group.
    item_ = -1;
}

void CMenuMode::ReadItem() {
    const CommandInfo& info = *items_[static_cast<size_t>(item_)];
    std::string text = info.description;
    for (const ShortcutEntry& entry : guide_.Shortcuts()) {
        // A command may have several shortcuts; each one is appended to the description.
        if (entry.commandId != info.commandId) continue;
        if (entry.shift != 0) text += " シフト";
        if (entry.ctrl != 0) text += " コントロール";
        if (entry.alt != 0) text += " アルト";
        text += Join(" ", MenuKeyName(entry.virtualKey));
    }
    guide_.SpeakText(text);
}

bool CMenuMode::OnKey(const KeyPress& key, CKeyModeStack& modes) {
    if (IsLoneAlt(key)) {
        // The second lone Alt closes the menu, naming the first group as opening does.
        modes.Pop();
        guide_.SpeakText(kCommandGroups[1].name);
        return true;
    }
    // Leaves the menu and lets the mode below try the key, whose result is returned.
    if (key.alt) return modes.PopAndPassDown(key);
    const int count = static_cast<int>(items_.size());
    switch (key.virtualKey) {
        case vk::kEscape:
            guide_.SpeakText("");
            modes.Pop();
            return true;
        // Groups run from 1 to 8 and wrap; index 0 is never chosen here.
        case vk::kLeft: ChooseGroup(group_ - 1 < 1 ? 8 : group_ - 1); return true;
        case vk::kRight: ChooseGroup(group_ + 1 > 8 ? 1 : group_ + 1); return true;
        case vk::kUp:
            if (count == 0) return true;
            // From -1 this lands on the last item: with five items, -2 is below 0 and gives 4.
            // Down from -1 gives 0.
            item_ = item_ - 1 < 0 ? count - 1 : item_ - 1;
            ReadItem();
            return true;
        case vk::kDown:
            if (count == 0) return true;
            item_ = item_ + 1 >= count ? 0 : item_ + 1;
            ReadItem();
            return true;
        case vk::kReturn: {
            if (count == 0) return true;
            // The first Enter in a fresh group only reads its first item; another Enter is needed
            // to run it.
            if (item_ < 0) {
                item_ = 0;
                ReadItem();
                return true;
            }
            // Out of the menu first: the command may open a mode of its own.
            const uint32_t id = items_[static_cast<size_t>(item_)]->commandId;
            modes.Pop();
            guide_.RunCommand(id);
            return true;
        }
        default: return true;
    }
}

}  // namespace tonkura
