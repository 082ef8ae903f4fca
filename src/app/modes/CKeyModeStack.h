#pragma once

#include <memory>
#include <vector>

#include "app/modes/IKeyMode.h"

namespace tonkura {

// The key modes, the normal one at the bottom. A mode popped while it handles a key is
// kept alive until the next key, so it can finish what it was doing.
class CKeyModeStack {
public:
    explicit CKeyModeStack(std::unique_ptr<IKeyMode> bottom);

    bool HandleKey(const KeyPress& key);
    void Push(std::unique_ptr<IKeyMode> mode);
    // Pops the top mode; the bottom one stays.
    void Pop();
    // Pops the top mode, then hands the key to the mode below it.
    bool PopAndPassDown(const KeyPress& key);
    // Pops every mode of this type and the ones above it.
    template <class Mode>
    void PopAll() {
        for (size_t i = 1; i < modes_.size(); ++i) {
            if (dynamic_cast<Mode*>(modes_[i].get()) != nullptr) {
                while (modes_.size() > i) Pop();
                return;
            }
        }
    }

    [[nodiscard]] IKeyMode& Top() const { return *modes_.back(); }
    template <class Mode>
    [[nodiscard]] Mode* TopAs() const {
        return dynamic_cast<Mode*>(modes_.back().get());
    }
    [[nodiscard]] size_t Depth() const { return modes_.size(); }

private:
    std::vector<std::unique_ptr<IKeyMode>> modes_;
    std::vector<std::unique_ptr<IKeyMode>> retired_;
};

}  // namespace tonkura
