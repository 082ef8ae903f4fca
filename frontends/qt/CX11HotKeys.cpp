#include "CX11HotKeys.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <X11/Xlib.h>

#include "KeyMap.h"

namespace tonkura::gui {
namespace {

// Xlib reports a refused grab asynchronously through the process-wide error handler; the
// handler is swapped in only around the round trip that collects the answer.
bool gGrabRefused = false;
Display* gGrabDisplay = nullptr;

int NoteRefusedGrab(Display* display, XErrorEvent* error) {
    if (display == gGrabDisplay && error->error_code == BadAccess) gGrabRefused = true;
    return 0;
}

// A grab matches exactly, so Caps Lock and Num Lock would hide the key: grab it in each
// of their states.
constexpr unsigned int kLockStates[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned int kHotKeyModifiers = ControlMask | ShiftMask | Mod1Mask;

}  // namespace

bool XDisplayAnswers() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

CX11HotKeys::CX11HotKeys(std::function<void(int id)> pressed) : pressed_(std::move(pressed)) {
    // Wayland and the other platforms give no global keys to a client.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    root_ = DefaultRootWindow(display_);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
}

CX11HotKeys::~CX11HotKeys() {
    if (display_ == nullptr) return;
    for (const auto& [id, grab] : grabs_) UngrabAllLockStates(grab);
    notifier_.reset();
    XCloseDisplay(display_);
}

bool CX11HotKeys::Register(int id, uint32_t virtualKey, bool ctrl, bool shift, bool alt) {
    if (display_ == nullptr) return false;
    Unregister(id);
    const uint32_t keyCode = ScanCodeFromVirtualKey(virtualKey);
    if (keyCode == 0) return false;
    const Grab grab{keyCode, (ctrl ? ControlMask : 0u) | (shift ? ShiftMask : 0u) | (alt ? Mod1Mask : 0u)};
    if (!GrabAllLockStates(grab)) return false;
    grabs_[id] = grab;
    return true;
}

void CX11HotKeys::Unregister(int id) {
    const auto found = grabs_.find(id);
    if (found == grabs_.end()) return;
    UngrabAllLockStates(found->second);
    grabs_.erase(found);
    XFlush(display_);
}

bool CX11HotKeys::GrabAllLockStates(const Grab& grab) {
    gGrabRefused = false;
    gGrabDisplay = display_;
    XSync(display_, False);
    const XErrorHandler previous = XSetErrorHandler(NoteRefusedGrab);
    for (const unsigned int lockState : kLockStates) {
        XGrabKey(display_, static_cast<int>(grab.keyCode), grab.modifiers | lockState, root_, False,
                 GrabModeAsync, GrabModeAsync);
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    gGrabDisplay = nullptr;
    if (!gGrabRefused) return true;
    // Some of the four may have been granted: give them back.
    UngrabAllLockStates(grab);
    XSync(display_, False);
    return false;
}

void CX11HotKeys::UngrabAllLockStates(const Grab& grab) {
    for (const unsigned int lockState : kLockStates) {
        XUngrabKey(display_, static_cast<int>(grab.keyCode), grab.modifiers | lockState, root_);
    }
}

void CX11HotKeys::ReadEvents() {
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != KeyPress) continue;
        const unsigned int modifiers = event.xkey.state & kHotKeyModifiers;
        int pressedId = -1;
        for (const auto& [id, grab] : grabs_) {
            if (grab.keyCode == event.xkey.keycode && grab.modifiers == modifiers) pressedId = id;
        }
        if (pressedId >= 0) pressed_(pressedId);
    }
}

}  // namespace tonkura::gui
