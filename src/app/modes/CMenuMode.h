#pragma once

#include <vector>

#include "app/Commands.h"
#include "app/modes/IKeyMode.h"

namespace tonkura {

class CGuideDlg;

// Alt alone pressed as a key of this mode's own.
[[nodiscard]] bool IsLoneAlt(const KeyPress& key);

// The Alt guide menu: Left and Right choose a group, Up and Down an item, Enter reads and
// then runs it; Esc, a second lone Alt or any Alt combination leaves the menu.
class CMenuMode final : public IKeyMode {
public:
    explicit CMenuMode(CGuideDlg& guide) : guide_(guide) {}
    // Speaks the first group's name.
    void Open();
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

private:
    void ChooseGroup(int group);
    void ReadItem();

    CGuideDlg& guide_;
    int group_ = 1;
    int item_ = -1;
    std::vector<const CommandInfo*> items_;
};

}  // namespace tonkura
