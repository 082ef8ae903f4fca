#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/KeyNames.h"

namespace tonkura {

// A built-in key that a screen reader keeps for itself, and the key added beside it so
// the command stays one key press away. The reader's desktop layout takes Insert (its
// modifier, keypad 0 included) and, with Num Lock off, every keypad key; its laptop
// layout uses Caps Lock, which no command of ours uses, so it takes none of our keys.
struct ScreenReaderAlternative {
    uint32_t commandId = 0;
    // Our key as it arrives when nothing takes it (keypad keys arrive as the main-block
    // key they type with Num Lock off: keypad 8 as Up, keypad Enter as Enter).
    KeyStroke taken;
    // Where the reader takes it: "Insert", "keypad 8" and so on; for logs and tests.
    std::string_view takenAs;
    KeyStroke alternative;
    std::string_view hint;
};

// The alternatives in the order the start-up sentence and the help name them.
[[nodiscard]] std::span<const ScreenReaderAlternative> AlternativesForScreenReaderKeys();

// The shortcut entry of an alternative, as the built-in table holds it.
[[nodiscard]] ShortcutEntry AlternativeEntry(const ScreenReaderAlternative& alternative);

// Entries added to the built-in table after the first release of the shortcut file, each
// with the built-in key that must still be the user's for it to be added to an older file
// (no key: added whenever its own key is free).
struct AddedDefault {
    ShortcutEntry entry;
    bool needsOriginal = false;
    KeyStroke original;
};
[[nodiscard]] const std::vector<AddedDefault>& AddedDefaults();

// Brings a table read from a shortcut file up to the current defaults: each added entry
// whose key the table leaves free, and whose command still has its original key (the user
// did not rebind it), is appended. Returns how many were added; bindings already there are
// never changed or moved.
size_t MergeAddedDefaults(std::vector<ShortcutEntry>& entries);

// The spoken words of a key with its modifiers ("コントロール アルト I").
[[nodiscard]] std::string SpokenKeyStroke(const KeyStroke& stroke);

}  // namespace tonkura
