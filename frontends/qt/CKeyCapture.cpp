#include "CKeyCapture.h"

#include <QKeyEvent>

#include "KeyMap.h"

namespace tonkura::gui {

void CKeyCapture::Deliver(const QKeyEvent& key) {
    const uint32_t virtualKey = VirtualKeyForKeyEvent(key.nativeScanCode(), key.key());
    if (virtualKey == 0) return;
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    // A modifier key counts as down while it is pressed, whatever the platform reports.
    handler_(virtualKey, modifiers.testFlag(Qt::ControlModifier) || virtualKey == 0x11,
             modifiers.testFlag(Qt::ShiftModifier) || virtualKey == 0x10,
             modifiers.testFlag(Qt::AltModifier) || virtualKey == 0x12);
}

bool CKeyCapture::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    // A press reaches the window first, then the focused control: take it at the window.
    const bool firstSight = type == QEvent::KeyPress && watched->isWindowType();
    if (passThrough_) {
        if (firstSight) Deliver(*static_cast<QKeyEvent*>(event));
        return false;
    }
    // No shortcut of a control may take the key first.
    if (type == QEvent::ShortcutOverride) event->accept();
    if (firstSight) Deliver(*static_cast<QKeyEvent*>(event));
    return true;
}

}  // namespace tonkura::gui
