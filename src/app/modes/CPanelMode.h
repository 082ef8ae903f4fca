#pragma once

#include "app/modes/IKeyMode.h"

namespace tonkura {

class CCommandRegistry;
class CGuideDlg;
struct PanelAnswer;

// The command that opens the settings panel to the keyboard.
inline constexpr uint32_t kSettingsPanelCommand = 2059;

// The settings panel worked from the keyboard: Tab, Shift+Tab, the arrows, Space, Enter,
// Home, End and the page keys go to the panel as in any dialog, and each answer reads the
// control that has the focus, label and value. Esc or the panel key again gives the keys
// back to the program.
class CPanelMode final : public IKeyMode {
public:
    explicit CPanelMode(CGuideDlg& guide) : guide_(guide) {}
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

private:
    void Answer(const PanelAnswer& answer);

    CGuideDlg& guide_;
};

void RegisterPanelCommands(CCommandRegistry& registry, CGuideDlg& guide);

}  // namespace tonkura
