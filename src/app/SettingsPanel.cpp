/*
 * Keeps a settings panel in memory and answers key presses with the label and value of the focused
 * control. The setters load lists, numbers and texts, and Open puts the focus on the first
 * control. Key then asks PanelActionOfKey what the key means for that kind of control, moves the
 * focus or changes the value, and returns the answer. The control table and the stored states are
 * indexed by the same focus, so their orders must agree.
 */
#include "app/SettingsPanel.h"

#include <algorithm>

#include "app/IWindow.h"
#include "app/KeyNames.h"

namespace tonkura {
namespace {

// The row order is the Tab order. The kind decides which keys work and whether Focused reads the
// index, the number or the text.
constexpr std::array<PanelControlInfo, kPanelControlCount> kControls = {{
    {PanelSetting::Voice, PanelControlKind::Choice, "音声"},
    {PanelSetting::Rate, PanelControlKind::Slider, "速度"},
    {PanelSetting::Volume, PanelControlKind::Slider, "音量"},
    {PanelSetting::Format, PanelControlKind::Choice, "出力形式"},
    {PanelSetting::GuideShortcut, PanelControlKind::Text, "ガイドショートカット"},
    {PanelSetting::DataFolder, PanelControlKind::Text, "データフォルダ"},
    {PanelSetting::BrowseDataFolder, PanelControlKind::Button, "データフォルダのフォルダ参照"},
    {PanelSetting::ReadingMode, PanelControlKind::Choice, "位置の読み方"},
    {PanelSetting::ShortcutFile, PanelControlKind::Text, "ショートカットデータ"},
    {PanelSetting::BrowseShortcutFile, PanelControlKind::Button, "ショートカットデータのフォルダ参照"},
    {PanelSetting::ChordDelay, PanelControlKind::Number, "コードの発音遅延"},
    {PanelSetting::RestSound, PanelControlKind::Choice, "休符の音"},
    {PanelSetting::BeatSound, PanelControlKind::Choice, "拍の音"},
}};

}  // namespace

const std::array<PanelControlInfo, kPanelControlCount>& PanelControls() { return kControls; }

// Uses no panel state, so limits and empty lists are left to the caller. An empty action means the
// key does nothing for that kind.
PanelAction PanelActionOfKey(PanelControlKind kind, const KeyPress& key) {
    // Tested before the other modifiers because Shift is allowed here; with Ctrl or Alt, Tab ends
    // in the empty action below.
    if (key.virtualKey == vk::kTab && !key.ctrl && !key.alt) {
        return {key.shift ? PanelActionKind::PreviousControl : PanelActionKind::NextControl, 0};
    }
    if (key.ctrl || key.alt || key.shift) return {};
    const bool steps = kind == PanelControlKind::Choice || kind == PanelControlKind::Slider ||
                       kind == PanelControlKind::Number;
    switch (key.virtualKey) {
        case vk::kSpace:
            if (kind == PanelControlKind::Button) return {PanelActionKind::Press, 0};
            if (kind == PanelControlKind::Choice) return {PanelActionKind::Cycle, 1};
            return {};
        case vk::kReturn: return kind == PanelControlKind::Button ? PanelAction{PanelActionKind::Press, 0} : PanelAction{};
        case vk::kUp:
        case vk::kRight:
            // A choice list runs down the screen, a slider and a number up.
            if (!steps) return {};
            // Up gives -1 on a list but 1 on a slider; Right gives 1 on both.
            return {PanelActionKind::Step, kind == PanelControlKind::Choice && key.virtualKey == vk::kUp ? -1 : 1};
        case vk::kDown:
        case vk::kLeft:
            if (!steps) return {};
            return {PanelActionKind::Step, kind == PanelControlKind::Choice && key.virtualKey == vk::kDown ? 1 : -1};
        // Paging follows the vertical arrows: Page Up moves towards a list's start but towards a
        // slider's maximum.
        case vk::kPrior: return steps ? PanelAction{PanelActionKind::Page, kind == PanelControlKind::Choice ? -1 : 1} : PanelAction{};
        case vk::kNext: return steps ? PanelAction{PanelActionKind::Page, kind == PanelControlKind::Choice ? 1 : -1} : PanelAction{};
        case vk::kHome: return steps ? PanelAction{PanelActionKind::First, 0} : PanelAction{};
        case vk::kEnd: return steps ? PanelAction{PanelActionKind::Last, 0} : PanelAction{};
        default: return {};
    }
}

// These limits repeat the ranges DecodeSettings accepts for rate, volume and chord delay, so the
// two must change together.
CHeadlessPanel::CHeadlessPanel() {
    Control& rate = At(PanelSetting::Rate);
    rate.minimum = -10;
    rate.maximum = 10;
    rate.page = 10;
    Control& volume = At(PanelSetting::Volume);
    volume.maximum = 100;
    volume.page = 10;
    Control& delay = At(PanelSetting::ChordDelay);
    delay.maximum = 100;
    delay.page = 10;
}

void CHeadlessPanel::SetItems(PanelSetting setting, const std::vector<std::string>& names, int selectedIndex) {
    Control& control = At(setting);
    control.names = names;
    // With no data, Key reports a change as the index; data left from an earlier list would be
    // reported instead.
    control.data.clear();
    control.index = selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < names.size() ? selectedIndex : -1;
}

void CHeadlessPanel::SetItems(PanelSetting setting, const std::vector<ComboItem>& items, int selectedData) {
    Control& control = At(setting);
    control.names.clear();
    control.data.clear();
    control.index = -1;
    for (const ComboItem& item : items) {
        // The size before push_back is this item's own position. The first of several items with
        // equal data wins, and without a match the index stays -1.
        if (item.data == selectedData && control.index < 0) control.index = static_cast<int>(control.names.size());
        control.names.push_back(item.text);
        control.data.push_back(item.data);
    }
}

// Stored as given; the limits are applied in Key.
void CHeadlessPanel::SetNumber(PanelSetting setting, int value) { At(setting).number = value; }

void CHeadlessPanel::SetText(PanelSetting setting, std::string_view text) { At(setting).text = text; }

PanelAnswer CHeadlessPanel::Open() {
    focus_ = 0;
    return Focused();
}

PanelAnswer CHeadlessPanel::Focused() const {
    const PanelControlInfo& info = kControls[focus_];
    const Control& control = controls_[focus_];
    PanelAnswer answer{std::string(info.label), {}, std::nullopt, false};
    switch (info.kind) {
        case PanelControlKind::Choice:
            // With nothing selected the value stays empty.
            if (control.index >= 0) answer.value = control.names[static_cast<size_t>(control.index)];
            break;
        case PanelControlKind::Slider:
        case PanelControlKind::Number: answer.value = std::to_string(control.number); break;
        case PanelControlKind::Text: answer.value = control.text; break;
        case PanelControlKind::Button: answer.value = "ボタン"; break;
    }
    return answer;
}

PanelAnswer CHeadlessPanel::Key(const KeyPress& key) {
    const PanelControlInfo& info = kControls[focus_];
    Control& control = controls_[focus_];
    const PanelAction action = PanelActionOfKey(info.kind, key);
    const bool choice = info.kind == PanelControlKind::Choice;
    const int count = static_cast<int>(control.names.size());
    const int before = choice ? control.index : control.number;
    int after = before;
    switch (action.kind) {
        case PanelActionKind::None: break;
        case PanelActionKind::NextControl: focus_ = (focus_ + 1) % kPanelControlCount; return Focused();
        case PanelActionKind::PreviousControl:
            // Adding the count first avoids going below zero: from control 0 of 13, (0 + 13 - 1) %
            // 13 gives 12, the last.
            focus_ = (focus_ + kPanelControlCount - 1) % kPanelControlCount;
            return Focused();
        case PanelActionKind::Press: {
            PanelAnswer answer = Focused();
            // The press is only marked in the answer; what the button does is left to the caller.
            answer.pressed = true;
            return answer;
        }
        case PanelActionKind::Step: after = before + action.direction; break;
        // A list pages by one entry, a number by its page size: rate 3 with Page Up becomes 13,
        // which the clamp below brings to 10.
        case PanelActionKind::Page: after = before + action.direction * (choice ? 1 : control.page); break;
        case PanelActionKind::First: after = choice ? 0 : control.minimum; break;
        case PanelActionKind::Last: after = choice ? count - 1 : control.maximum; break;
        // Unlike Step, this wraps: in a list of 3, index 2 goes to 0. The count test avoids a
        // modulo by zero.
        case PanelActionKind::Cycle: after = count > 0 ? (before + 1) % count : before; break;
    }
    if (choice) {
        // std::clamp needs a low bound no higher than the high one, so an empty list is handled
        // apart.
        after = count > 0 ? std::clamp(after, 0, count - 1) : -1;
    } else {
        after = std::clamp(after, control.minimum, control.maximum);
    }
    PanelAnswer answer;
    if (after != before) {
        (choice ? control.index : control.number) = after;
        // Called once the new value is stored, so the answer carries the new text.
        answer = Focused();
        int value = after;
        // A list filled from DrumSoundItems reports note 37 for its third entry, not index 2.
        if (choice && !control.data.empty()) value = control.data[static_cast<size_t>(after)];
        answer.change = PanelChange{info.setting, value};
        return answer;
    }
    // An unchanged value, such as a slider already at its maximum, is answered again with no
    // change set.
    return Focused();
}

}  // namespace tonkura
