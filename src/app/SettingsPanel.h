#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/modes/IKeyMode.h"

namespace tonkura {

struct ComboItem;

// The settings panel's controls, in the order Tab visits them: the left column top down,
// then the right one.
enum class PanelSetting {
    Voice,
    Rate,
    Volume,
    Format,
    GuideShortcut,
    DataFolder,
    BrowseDataFolder,
    ReadingMode,
    ShortcutFile,
    BrowseShortcutFile,
    ChordDelay,
    RestSound,
    BeatSound,
};
inline constexpr size_t kPanelControlCount = 13;

enum class PanelControlKind { Choice, Slider, Number, Text, Button };

struct PanelControlInfo {
    PanelSetting setting;
    PanelControlKind kind;
    std::string_view label;
};
// Every control with its kind and its label text (the name a screen reader reads).
[[nodiscard]] const std::array<PanelControlInfo, kPanelControlCount>& PanelControls();

// What a key does on the panel, as in any dialog: Tab and Shift+Tab move the focus; on a
// choice or a number the arrows step, Page Up and Page Down step by a page, Home and End go
// to the ends; Space and Enter press a button. Space also steps a choice, wrapping, since
// its list is not opened (the keys stay with the panel).
enum class PanelActionKind { None, NextControl, PreviousControl, Step, Page, First, Last, Cycle, Press };
struct PanelAction {
    PanelActionKind kind = PanelActionKind::None;
    int direction = 0;  // +1 or -1 for Step and Page
};
[[nodiscard]] PanelAction PanelActionOfKey(PanelControlKind kind, const KeyPress& key);

// The control that has the focus, as it is read: "音声" and "日本語 標準". A change made by a
// key is reported for panels whose controls do not tell the controller themselves.
struct PanelChange {
    PanelSetting setting;
    int value = 0;  // the item's index (voice, format) or data (the others), or the number
};
struct PanelAnswer {
    std::string label;
    std::string value;
    std::optional<PanelChange> change;
    // A button was pressed (a chooser is to open); only the headless panel reports it.
    bool pressed = false;
};

// The panel without a screen: the values the controller sets, worked by the same keys. The
// console and the tests use it.
class CHeadlessPanel {
public:
    CHeadlessPanel();

    void SetItems(PanelSetting setting, const std::vector<std::string>& names, int selectedIndex);
    void SetItems(PanelSetting setting, const std::vector<ComboItem>& items, int selectedData);
    void SetNumber(PanelSetting setting, int value);
    void SetText(PanelSetting setting, std::string_view text);

    // Focus on the first control.
    PanelAnswer Open();
    PanelAnswer Key(const KeyPress& key);
    [[nodiscard]] PanelAnswer Focused() const;
    [[nodiscard]] PanelSetting FocusedSetting() const { return PanelControls()[focus_].setting; }

private:
    struct Control {
        std::vector<std::string> names;
        std::vector<int> data;  // empty: the index is the value
        int index = -1;
        int number = 0;
        int minimum = 0;
        int maximum = 0;
        int page = 1;
        std::string text;
    };
    Control& At(PanelSetting setting) { return controls_[static_cast<size_t>(setting)]; }

    std::array<Control, kPanelControlCount> controls_;
    size_t focus_ = 0;
};

}  // namespace tonkura
