/*
 * Gives each key to the top mode alone and lets that mode change the stack during its own call.
 */
#include "app/modes/CKeyModeStack.h"

namespace tonkura {

CKeyModeStack::CKeyModeStack(std::unique_ptr<IKeyMode> bottom) { modes_.push_back(std::move(bottom)); }

bool CKeyModeStack::HandleKey(const KeyPress& key) {
    // Modes popped during the previous key are destroyed here, before the new one is dispatched.
    retired_.clear();
    return modes_.back()->OnKey(key, *this);
}

void CKeyModeStack::Push(std::unique_ptr<IKeyMode> mode) { modes_.push_back(std::move(mode)); }

void CKeyModeStack::Pop() {
    if (modes_.size() <= 1) return;
    retired_.push_back(std::move(modes_.back()));
    modes_.pop_back();
}

bool CKeyModeStack::PopAndPassDown(const KeyPress& key) {
    Pop();
    return modes_.back()->OnKey(key, *this);
}

}  // namespace tonkura
