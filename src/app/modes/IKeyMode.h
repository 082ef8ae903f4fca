#pragma once

#include <cstdint>

namespace tonkura {

class CKeyModeStack;

// One key press: a Windows virtual-key code and the modifier states.
struct KeyPress {
    uint32_t virtualKey = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// Who gets the keys: the normal table, the Alt guide menu, a chooser, name entry. Only
// the mode on top of the stack sees a key; it may push a mode or pop itself.
class IKeyMode {
public:
    virtual ~IKeyMode() = default;
    // True when the key was taken (the program swallows it); false lets it go on to the
    // toolkit (a chooser's own controls).
    virtual bool OnKey(const KeyPress& key, CKeyModeStack& modes) = 0;
};

}  // namespace tonkura
