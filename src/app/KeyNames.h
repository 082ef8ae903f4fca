#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonkura {

// Windows virtual-key codes: the key numbering of the shortcut file.
namespace vk {
inline constexpr uint32_t kBack = 0x08;
inline constexpr uint32_t kTab = 0x09;
inline constexpr uint32_t kReturn = 0x0D;
inline constexpr uint32_t kShift = 0x10;
inline constexpr uint32_t kControl = 0x11;
inline constexpr uint32_t kMenu = 0x12;  // Alt
inline constexpr uint32_t kEscape = 0x1B;
inline constexpr uint32_t kSpace = 0x20;
inline constexpr uint32_t kPrior = 0x21;
inline constexpr uint32_t kNext = 0x22;
inline constexpr uint32_t kEnd = 0x23;
inline constexpr uint32_t kHome = 0x24;
inline constexpr uint32_t kLeft = 0x25;
inline constexpr uint32_t kUp = 0x26;
inline constexpr uint32_t kRight = 0x27;
inline constexpr uint32_t kDown = 0x28;
inline constexpr uint32_t kInsert = 0x2D;
inline constexpr uint32_t kDelete = 0x2E;
inline constexpr uint32_t kF1 = 0x70;
inline constexpr uint32_t kF12 = 0x7B;
inline constexpr uint32_t kOem1 = 0xBA;       // ":" on the Japanese keyboard
inline constexpr uint32_t kOemPlus = 0xBB;    // ";"
inline constexpr uint32_t kOemComma = 0xBC;
inline constexpr uint32_t kOemMinus = 0xBD;
inline constexpr uint32_t kOemPeriod = 0xBE;
inline constexpr uint32_t kOem2 = 0xBF;
inline constexpr uint32_t kOem3 = 0xC0;       // "@"
inline constexpr uint32_t kOem4 = 0xDB;       // "["
inline constexpr uint32_t kOem5 = 0xDC;
inline constexpr uint32_t kOem6 = 0xDD;       // "]"
inline constexpr uint32_t kOem7 = 0xDE;
inline constexpr uint32_t kOem102 = 0xE2;
}  // namespace vk

// The name the guides and the conflict warning speak for a key.
[[nodiscard]] std::string SpokenKeyName(uint32_t virtualKey);
// The name the Alt guide menu speaks for a key.
[[nodiscard]] std::string MenuKeyName(uint32_t virtualKey);

// A key with its modifiers, as the console reads it ("Ctrl+Alt+A", "Shift+Down", ";").
struct KeyStroke {
    uint32_t virtualKey = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};
// Nothing when the text names no key. Modifier words and key names are case-insensitive;
// "Alt" alone is the Alt key pressed with Alt down.
[[nodiscard]] std::optional<KeyStroke> ParseKeyStroke(std::string_view text);
// The console names of the keys that are not a letter, a digit or F1..F12, in the order of
// the table ParseKeyStroke reads (aliases included: "Return", "Escape").
[[nodiscard]] std::vector<std::string_view> NamedConsoleKeys();
// The console name of a key ("Ctrl+Shift+F1").
[[nodiscard]] std::string KeyStrokeName(const KeyStroke& stroke);

}  // namespace tonkura
