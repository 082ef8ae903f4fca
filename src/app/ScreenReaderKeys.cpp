#include "app/ScreenReaderKeys.h"

#include <algorithm>
#include <array>

#include "app/modes/CPanelMode.h"

namespace tonkura {
namespace {

constexpr KeyStroke Key(uint32_t k, bool ctrl, bool shift, bool alt) { return KeyStroke{k, ctrl, shift, alt}; }
constexpr KeyStroke Plain(uint32_t k) { return Key(k, false, false, false); }

// Measure insert and delete move to Ctrl+Alt+I, Shift reversing as it does on Insert; the
// re-read gains Ctrl beside Enter; the moves the keypad makes with Num Lock off gain Alt
// on the main-block key. Keypad 9, 3, 5, "-", "+", "*" and "/" type keys that no command
// uses; keypad "." types Delete, which stays ours (only its keypad twin is taken).
constexpr std::array<ScreenReaderAlternative, 9> kAlternatives = {{
    {1793, Plain(vk::kInsert), "Insert", Key('I', true, false, true), "インサートのI"},
    {1794, Key(vk::kInsert, false, true, false), "Shift+Insert", Key('I', true, true, true), "インサートのI"},
    {2056, Plain(vk::kReturn), "keypad Enter", Key(vk::kReturn, true, false, false), ""},
    {772, Plain(vk::kHome), "keypad 7", Key(vk::kHome, false, false, true), ""},
    {775, Plain(vk::kUp), "keypad 8", Key(vk::kUp, false, false, true), ""},
    {777, Plain(vk::kLeft), "keypad 4", Key(vk::kLeft, false, false, true), ""},
    {776, Plain(vk::kRight), "keypad 6", Key(vk::kRight, false, false, true), ""},
    {773, Plain(vk::kEnd), "keypad 1", Key(vk::kEnd, false, false, true), ""},
    {774, Plain(vk::kDown), "keypad 2", Key(vk::kDown, false, false, true), ""},
}};

bool SameKey(const ShortcutEntry& entry, const KeyStroke& key) {
    return entry.virtualKey == key.virtualKey && entry.ctrl == (key.ctrl ? 1u : 0u) &&
           entry.shift == (key.shift ? 1u : 0u) && entry.alt == (key.alt ? 1u : 0u);
}

bool SameKey(const ShortcutEntry& a, const ShortcutEntry& b) {
    return a.virtualKey == b.virtualKey && a.ctrl == b.ctrl && a.shift == b.shift && a.alt == b.alt;
}

}  // namespace

std::span<const ScreenReaderAlternative> AlternativesForScreenReaderKeys() { return kAlternatives; }

ShortcutEntry AlternativeEntry(const ScreenReaderAlternative& alternative) {
    const KeyStroke& key = alternative.alternative;
    return ShortcutEntry{alternative.commandId, key.ctrl ? 1u : 0u, key.shift ? 1u : 0u, key.alt ? 1u : 0u,
                         key.virtualKey, std::string(alternative.hint)};
}

const std::vector<AddedDefault>& AddedDefaults() {
    static const std::vector<AddedDefault> added = [] {
        std::vector<AddedDefault> list;
        for (const ScreenReaderAlternative& alternative : kAlternatives) {
            list.push_back({AlternativeEntry(alternative), true, alternative.taken});
        }
        // The settings panel's key: F6, the key that moves between the panes of a window.
        list.push_back({ShortcutEntry{kSettingsPanelCommand, 0, 0, 0, vk::kF1 + 5, ""}, false, {}});
        // The score import and the braille export, beside the MIDI import and the MusicXML export.
        list.push_back({ShortcutEntry{340, 1, 1, 0, 'M', "MusicXMLのM"}, false, {}});
        list.push_back({ShortcutEntry{341, 1, 1, 0, 'E', "エクスポートのE"}, false, {}});
        return list;
    }();
    return added;
}

size_t MergeAddedDefaults(std::vector<ShortcutEntry>& entries) {
    size_t added = 0;
    for (const AddedDefault& item : AddedDefaults()) {
        const auto keyUsed = std::any_of(entries.begin(), entries.end(),
                                         [&item](const ShortcutEntry& e) { return SameKey(e, item.entry); });
        if (keyUsed) continue;
        if (item.needsOriginal) {
            const bool kept = std::any_of(entries.begin(), entries.end(), [&item](const ShortcutEntry& e) {
                return e.commandId == item.entry.commandId && SameKey(e, item.original);
            });
            if (!kept) continue;
        }
        if (entries.size() >= kMaxShortcutEntries) break;
        entries.push_back(item.entry);
        ++added;
    }
    return added;
}

std::string SpokenKeyStroke(const KeyStroke& stroke) {
    std::string words;
    if (stroke.ctrl) words += "コントロール ";
    if (stroke.alt) words += "アルト ";
    if (stroke.shift) words += "シフト ";
    return words + SpokenKeyName(stroke.virtualKey);
}

}  // namespace tonkura
