#pragma once

#include <cstdint>

namespace tonkura::gui {

// Keys reach the controller as Windows virtual-key codes, the numbering of the shortcut
// file. They are taken from the physical key (the X key code, evdev code + 8), laid out as
// on a Japanese keyboard, so the piano keys sit in the same places whatever the layout.

// The virtual-key code of the key at this X key code, or 0 when the table has none.
[[nodiscard]] uint32_t VirtualKeyFromScanCode(uint32_t xKeyCode);

// The virtual-key code for a Qt::Key value, for keys whose position is unknown; 0 if none.
[[nodiscard]] uint32_t VirtualKeyFromQtKey(int qtKey);

// The physical key first, the Qt key when the scan code is unknown; 0 if neither is known.
[[nodiscard]] uint32_t VirtualKeyForKeyEvent(uint32_t nativeScanCode, int qtKey);

// The X key code of the first physical key with this virtual-key code, or 0.
[[nodiscard]] uint32_t ScanCodeFromVirtualKey(uint32_t virtualKey);

}  // namespace tonkura::gui
