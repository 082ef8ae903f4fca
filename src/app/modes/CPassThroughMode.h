#pragma once

#include "app/modes/IKeyMode.h"

namespace tonkura {

class CGuideDlg;

// While a toolkit chooser or message box is open: every key is named aloud and goes on to
// it untouched.
class CPassThroughMode final : public IKeyMode {
public:
    explicit CPassThroughMode(CGuideDlg& guide) : guide_(guide) {}
    bool OnKey(const KeyPress& key, CKeyModeStack& modes) override;

private:
    CGuideDlg& guide_;
};

}  // namespace tonkura
