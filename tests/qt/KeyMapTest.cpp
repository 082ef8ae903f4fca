#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "KeyMap.h"

namespace tonkura::gui {
namespace {

struct PhysicalCase {
    const char* name;
    uint32_t xKeyCode;
    uint32_t virtualKey;
};

// X key codes as a PC keyboard sends them under X (evdev + 8), whatever the layout.
constexpr PhysicalCase kPhysicalCases[] = {
    {"A", 38, 'A'},           {"F", 41, 'F'},          {"L", 46, 'L'},          {"P", 33, 'P'},
    {"Q", 24, 'Q'},           {"Z", 52, 'Z'},          {"M", 58, 'M'},          {"1", 10, '1'},
    {"9", 18, '9'},           {"0", 19, '0'},          {"right of L", 47, 0xBB}, {"2nd right of L", 48, 0xBA},
    {"above Enter", 51, 0xDD}, {"right of P", 34, 0xC0}, {"2nd right of P", 35, 0xDB},
    {"comma", 59, 0xBC},      {"period", 60, 0xBE},    {"slash", 61, 0xBF},     {"ro", 97, 0xE2},
    {"F1", 67, 0x70},         {"F10", 76, 0x79},       {"F11", 95, 0x7A},       {"F12", 96, 0x7B},
    {"Left", 113, 0x25},      {"Up", 111, 0x26},       {"Right", 114, 0x27},    {"Down", 116, 0x28},
    {"Home", 110, 0x24},      {"End", 115, 0x23},      {"PageUp", 112, 0x21},   {"PageDown", 117, 0x22},
    {"Insert", 118, 0x2D},    {"Delete", 119, 0x2E},   {"Enter", 36, 0x0D},     {"keypad Enter", 104, 0x0D},
    {"Esc", 9, 0x1B},         {"Space", 65, 0x20},     {"Tab", 23, 0x09},       {"Backspace", 22, 0x08},
    {"left Alt", 64, 0x12},   {"right Alt", 108, 0x12}, {"left Ctrl", 37, 0x11}, {"right Shift", 62, 0x10},
};

TEST(KeyMapTest, PhysicalKeysGiveTheirVirtualKeyCodes) {
    for (const PhysicalCase& c : kPhysicalCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualKeyFromScanCode(c.xKeyCode), c.virtualKey);
        // The physical key wins over what the layout typed (a JIS ";" arrives as Qt "+"
        // with Shift, a US "'" as Qt "'").
        EXPECT_EQ(VirtualKeyForKeyEvent(c.xKeyCode, Qt::Key_Apostrophe), c.virtualKey);
    }
}

// The status hot key is grabbed on the physical key of its letter.
TEST(KeyMapTest, EveryLetterHasItsPhysicalKey) {
    for (uint32_t letter = 'A'; letter <= 'Z'; ++letter) {
        SCOPED_TRACE(static_cast<char>(letter));
        EXPECT_EQ(VirtualKeyFromScanCode(ScanCodeFromVirtualKey(letter)), letter);
    }
    EXPECT_EQ(ScanCodeFromVirtualKey('A'), 38u);
    EXPECT_EQ(ScanCodeFromVirtualKey(0xFFFF), 0u);
}

struct QtCase {
    const char* name;
    int qtKey;
    uint32_t virtualKey;
};

constexpr QtCase kQtCases[] = {
    {"A", Qt::Key_A, 'A'},         {"Z", Qt::Key_Z, 'Z'},           {"0", Qt::Key_0, '0'},
    {"9", Qt::Key_9, '9'},         {"F1", Qt::Key_F1, 0x70},        {"F12", Qt::Key_F12, 0x7B},
    {"Enter", Qt::Key_Enter, 0x0D}, {"Return", Qt::Key_Return, 0x0D}, {"Esc", Qt::Key_Escape, 0x1B},
    {"Space", Qt::Key_Space, 0x20}, {"Home", Qt::Key_Home, 0x24},    {"Delete", Qt::Key_Delete, 0x2E},
    {";", Qt::Key_Semicolon, 0xBB}, {":", Qt::Key_Colon, 0xBA},      {"[", Qt::Key_BracketLeft, 0xDB},
    {"]", Qt::Key_BracketRight, 0xDD}, {"@", Qt::Key_At, 0xC0},     {"unknown", Qt::Key_Launch0, 0},
};

TEST(KeyMapTest, UnknownScanCodesFallBackToTheQtKey) {
    for (const QtCase& c : kQtCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey), c.virtualKey);
        // 0 is what Qt reports without a native key; 250 lies beyond any keyboard here.
        EXPECT_EQ(VirtualKeyForKeyEvent(0, c.qtKey), c.virtualKey);
        EXPECT_EQ(VirtualKeyForKeyEvent(250, c.qtKey), c.virtualKey);
    }
}

}  // namespace
}  // namespace tonkura::gui
