#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QKeyEvent;

namespace tonkura::gui {

// Takes every key press of the program's windows before any control sees it and hands it
// on as a virtual-key code with Ctrl, Shift and Alt. Installed on the application.
// While pass-through is on (a folder or file chooser is open) the handler still hears
// each key, and the key then goes on to the chooser.
class CKeyCapture final : public QObject {
public:
    using KeyHandler = std::function<void(uint32_t virtualKey, bool ctrl, bool shift, bool alt)>;

    explicit CKeyCapture(KeyHandler handler) : handler_(std::move(handler)) {}
    void SetPassThrough(bool on) { passThrough_ = on; }
    [[nodiscard]] bool PassThrough() const { return passThrough_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Deliver(const QKeyEvent& key);

    KeyHandler handler_;
    bool passThrough_ = false;
};

}  // namespace tonkura::gui
