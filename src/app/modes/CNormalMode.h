#pragma once

#include "app/modes/IKeyMode.h"

namespace tonkura {

class CGuideDlg;

// The shortcut table: the first entry whose key and modifiers match exactly runs its
// command. Alt alone opens the Alt guide menu.
class CNormalMode final : public IKeyMode {
public:
    explicit CNormalMode(CGuideDlg& guide) : guide_(guide) {}
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

private:
    CGuideDlg& guide_;
};

}  // namespace tonkura
