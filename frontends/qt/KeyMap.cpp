#include "KeyMap.h"

#include <QtCore/qnamespace.h>


namespace tonkura::gui {
namespace {

struct PhysicalKey {
    uint32_t xKeyCode;
    uint32_t virtualKey;
};

// X key codes are evdev codes + 8. The punctuation keys take the codes their positions
// carry on a Japanese keyboard: right of L ";" 0xBB, ":" 0xBA, "]" 0xDD; right of P "@"
// 0xC0, "[" 0xDB.
constexpr PhysicalKey kPhysicalKeys[] = {
    {9, 0x1B},  // Esc
    {10, 0x31}, {11, 0x32}, {12, 0x33}, {13, 0x34}, {14, 0x35},
    {15, 0x36}, {16, 0x37}, {17, 0x38}, {18, 0x39}, {19, 0x30},
    {20, 0xBD},  // "-"
    {21, 0xDE},  // "^" (US "=")
    {22, 0x08},  // Backspace
    {23, 0x09},  // Tab
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'}, {31, 'I'},
    {32, 'O'}, {33, 'P'},
    {34, 0xC0},  // "@" (US "[")
    {35, 0xDB},  // "[" (US "]")
    {36, 0x0D},  // Enter
    {37, 0x11},  // left Ctrl
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'},
    {46, 'L'},
    {47, 0xBB},  // ";"
    {48, 0xBA},  // ":" (US "'")
    {49, 0xF3},  // half/full width (US "`")
    {50, 0x10},  // left Shift
    {51, 0xDD},  // "]" (US "\" above Enter)
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
    {59, 0xBC},  // ","
    {60, 0xBE},  // "."
    {61, 0xBF},  // "/"
    {62, 0x10},  // right Shift
    {63, 0x6A},  // keypad "*"
    {64, 0x12},  // left Alt
    {65, 0x20},  // Space
    {66, 0x14},  // Caps Lock
    {67, 0x70}, {68, 0x71}, {69, 0x72}, {70, 0x73}, {71, 0x74},  // F1..F5
    {72, 0x75}, {73, 0x76}, {74, 0x77}, {75, 0x78}, {76, 0x79},  // F6..F10
    {77, 0x90},  // Num Lock
    {78, 0x91},  // Scroll Lock
    {82, 0x6D},  // keypad "-"
    {86, 0x6B},  // keypad "+"
    {95, 0x7A}, {96, 0x7B},  // F11, F12
    {97, 0xE2},  // "\" beside right Shift (ro)
    {100, 0x1C},  // henkan
    {101, 0xF2},  // katakana/hiragana
    {102, 0x1D},  // muhenkan
    {104, 0x0D},  // keypad Enter
    {105, 0x11},  // right Ctrl
    {106, 0x6F},  // keypad "/"
    {107, 0x2C},  // Print
    {108, 0x12},  // right Alt
    {110, 0x24},  // Home
    {111, 0x26},  // Up
    {112, 0x21},  // Page Up
    {113, 0x25},  // Left
    {114, 0x27},  // Right
    {115, 0x23},  // End
    {116, 0x28},  // Down
    {117, 0x22},  // Page Down
    {118, 0x2D},  // Insert
    {119, 0x2E},  // Delete
    {127, 0x13},  // Pause
    {132, 0xDC},  // yen
    {133, 0x5B},  // left Windows
    {134, 0x5C},  // right Windows
    {135, 0x5D},  // Menu
    {191, 0x7C}, {192, 0x7D}, {193, 0x7E}, {194, 0x7F},  // F13..F16
    {195, 0x80}, {196, 0x81}, {197, 0x82}, {198, 0x83},  // F17..F20
    {199, 0x84}, {200, 0x85}, {201, 0x86}, {202, 0x87},  // F21..F24
};

struct NamedKey {
    int qtKey;
    uint32_t virtualKey;
};

// Keys without a known position (the numeric keypad follows Num Lock, so it is named by
// what it typed), punctuation by the Japanese-layout key that carries the character.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Escape, 0x1B},      {Qt::Key_Tab, 0x09},         {Qt::Key_Backtab, 0x09},
    {Qt::Key_Backspace, 0x08},   {Qt::Key_Return, 0x0D},      {Qt::Key_Enter, 0x0D},
    {Qt::Key_Insert, 0x2D},      {Qt::Key_Delete, 0x2E},      {Qt::Key_Pause, 0x13},
    {Qt::Key_Print, 0x2C},       {Qt::Key_Home, 0x24},        {Qt::Key_End, 0x23},
    {Qt::Key_Left, 0x25},        {Qt::Key_Up, 0x26},          {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},        {Qt::Key_PageUp, 0x21},      {Qt::Key_PageDown, 0x22},
    {Qt::Key_Shift, 0x10},       {Qt::Key_Control, 0x11},     {Qt::Key_Alt, 0x12},
    {Qt::Key_AltGr, 0x12},       {Qt::Key_Meta, 0x5B},        {Qt::Key_Menu, 0x5D},
    {Qt::Key_CapsLock, 0x14},    {Qt::Key_NumLock, 0x90},     {Qt::Key_ScrollLock, 0x91},
    {Qt::Key_Space, 0x20},       {Qt::Key_Semicolon, 0xBB},   {Qt::Key_Colon, 0xBA},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BracketRight, 0xDD}, {Qt::Key_At, 0xC0},
    {Qt::Key_Comma, 0xBC},       {Qt::Key_Period, 0xBE},      {Qt::Key_Slash, 0xBF},
    {Qt::Key_Minus, 0xBD},       {Qt::Key_Backslash, 0xE2},
};

}  // namespace

uint32_t VirtualKeyFromScanCode(uint32_t xKeyCode) {
    for (const PhysicalKey& key : kPhysicalKeys) {
        if (key.xKeyCode == xKeyCode) return key.virtualKey;
    }
    return 0;
}

uint32_t VirtualKeyFromQtKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint32_t>(qtKey);  // same codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint32_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70u + static_cast<uint32_t>(qtKey - Qt::Key_F1);
    for (const NamedKey& key : kNamedKeys) {
        if (key.qtKey == qtKey) return key.virtualKey;
    }
    return 0;
}

uint32_t VirtualKeyForKeyEvent(uint32_t nativeScanCode, int qtKey) {
    const uint32_t physical = VirtualKeyFromScanCode(nativeScanCode);
    return physical != 0 ? physical : VirtualKeyFromQtKey(qtKey);
}

uint32_t ScanCodeFromVirtualKey(uint32_t virtualKey) {
    for (const PhysicalKey& key : kPhysicalKeys) {
        if (key.virtualKey == virtualKey) return key.xKeyCode;
    }
    return 0;
}

}  // namespace tonkura::gui
