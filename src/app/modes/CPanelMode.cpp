/*
 * Lets the keyboard operate the settings panel through the window. The registered command opens
 * the panel's keys and pushes CPanelMode; from then on OnKey sends dialog keys to the window,
 * passes on the change it reports, if there is one, and speaks the answer. Leaving undoes both
 * steps, closing the panel's keys and popping the mode.
 */
#include "app/modes/CPanelMode.h"

#include <algorithm>
#include <memory>

#include "app/CCommandRegistry.h"
#include "app/CGuideDlg.h"
#include "app/KeyNames.h"
#include "app/TextJoin.h"
#include "app/modes/CKeyModeStack.h"

namespace tonkura {
namespace {

// Looks through the whole table on each call, so every shortcut of the panel command counts, and a
// changed one holds from the next key.
bool IsPanelKey(const CGuideDlg& guide, const KeyPress& key) {
    const std::vector<ShortcutEntry>& entries = guide.Shortcuts();
    return std::any_of(entries.begin(), entries.end(), [&key](const ShortcutEntry& e) {
        return e.commandId == kSettingsPanelCommand && e.virtualKey == key.virtualKey &&
               e.ctrl == (key.ctrl ? 1u : 0u) && e.shift == (key.shift ? 1u : 0u) && e.alt == (key.alt ? 1u : 0u);
    });
}

// Modifiers are not looked at, so Shift+Tab passes as well as Tab; the window receives the whole
// key press and can tell them apart.
bool IsDialogKey(const KeyPress& key) {
    switch (key.virtualKey) {
        case vk::kTab:
        case vk::kSpace:
        case vk::kReturn:
        case vk::kUp:
        case vk::kDown:
        case vk::kLeft:
        case vk::kRight:
        case vk::kHome:
        case vk::kEnd:
        case vk::kPrior:
        case vk::kNext: return true;
        default: return false;
    }
}

// A change the panel reports itself (a headless one) goes where the window's own controls
// would send it.
void Apply(CGuideDlg& guide, const PanelChange& change) {
    switch (change.setting) {
        case PanelSetting::Voice: guide.OnVoiceChosen(static_cast<size_t>(change.value)); break;
        case PanelSetting::Format: guide.OnFormatChosen(static_cast<size_t>(change.value)); break;
        case PanelSetting::Rate: guide.OnRateChanged(change.value); break;
        case PanelSetting::Volume: guide.OnVolumeChanged(change.value); break;
        case PanelSetting::ReadingMode: guide.OnReadingModeChosen(change.value); break;
        case PanelSetting::ChordDelay: guide.OnChordDelayEdited(change.value); break;
        case PanelSetting::RestSound: guide.OnRestSoundChosen(change.value); break;
        case PanelSetting::BeatSound: guide.OnBeatSoundChosen(change.value); break;
        default: break;
    }
}

}  // namespace

void CPanelMode::Answer(const PanelAnswer& answer) {
    guide_.SpeakText(answer.value.empty() ? answer.label : Join(answer.label, " ", answer.value));
}

bool CPanelMode::OnKey(const KeyPress& key, CKeyModeStack& modes) {
    // Tested before the dialog keys, so the shortcut that opened the panel also closes it,
    // whichever key it is bound to. Escape counts only without modifiers.
    if ((key.virtualKey == vk::kEscape && !key.ctrl && !key.alt && !key.shift) || IsPanelKey(guide_, key)) {
        guide_.Window().ClosePanelKeys();
        modes.Pop();
        guide_.SpeakText("設定パネルから戻りました。");
        return true;
    }
    // Other keys get a reminder and are reported as handled, so no shortcut of the mode below runs
    // while the panel is open.
    if (!IsDialogKey(key)) {
        guide_.SpeakText("設定パネルです。エスケープで戻ります。");
        return true;
    }
    const PanelAnswer answer = guide_.Window().PanelKey(key);
    // The change goes to the dialog first, so its handler has run by the time the answer is
    // spoken.
    if (answer.change) Apply(guide_, *answer.change);
    Answer(answer);
    return true;
}

void RegisterPanelCommands(CCommandRegistry& registry, CGuideDlg& guide) {
    registry.Add(kSettingsPanelCommand, [&guide](uint32_t) {
        const std::optional<PanelAnswer> first = guide.Window().OpenPanelKeys();
        // Without a panel no mode is pushed, and keys keep going to the mode that had them.
        if (!first) {
            guide.SpeakText("設定パネルはありません。");
            return;
        }
        guide.Modes().Push(std::make_unique<CPanelMode>(guide));
        guide.SpeakText(first->value.empty() ? Join("設定パネル。", first->label)
                                             : Join("設定パネル。", first->label, " ", first->value));
    });
}

}  // namespace tonkura
