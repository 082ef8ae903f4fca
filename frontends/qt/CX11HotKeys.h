#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;
struct _XDisplay;

namespace tonkura::gui {

// True when the X display named by DISPLAY accepts a connection.
[[nodiscard]] bool XDisplayAnswers();

// System-wide hot keys as X11 key grabs on the root window, on a connection of their own
// so the grabbed presses arrive here and not at Qt. Without an X display (Wayland, no
// display at all) nothing can be grabbed and every registration fails.
class CX11HotKeys {
public:
    // pressed runs on the Qt thread with the id of the hot key.
    explicit CX11HotKeys(std::function<void(int id)> pressed);
    ~CX11HotKeys();
    CX11HotKeys(const CX11HotKeys&) = delete;
    CX11HotKeys& operator=(const CX11HotKeys&) = delete;

    [[nodiscard]] bool Available() const { return display_ != nullptr; }
    // False when the key has no physical key here, or another client holds the grab.
    bool Register(int id, uint32_t virtualKey, bool ctrl, bool shift, bool alt);
    void Unregister(int id);

private:
    struct Grab {
        uint32_t keyCode;
        unsigned int modifiers;
    };
    void ReadEvents();
    bool GrabAllLockStates(const Grab& grab);
    void UngrabAllLockStates(const Grab& grab);

    std::function<void(int)> pressed_;
    _XDisplay* display_ = nullptr;
    unsigned long root_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, Grab> grabs_;
};

}  // namespace tonkura::gui
