/*
 * Speaks each key's name, then returns false so the press still reaches the toolkit.
 */
#include "app/modes/CPassThroughMode.h"

#include "app/CGuideDlg.h"
#include "app/KeyNames.h"

namespace tonkura {

bool CPassThroughMode::OnKey(const KeyPress& key, CKeyModeStack&) {
    guide_.SpeakText(SpokenKeyName(key.virtualKey));
    return false;
}

}  // namespace tonkura
