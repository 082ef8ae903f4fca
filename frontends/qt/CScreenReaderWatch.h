#pragma once

#include <QObject>

#include <functional>

#include "app/ScreenReader.h"

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace tonkura::gui {

// The accessibility bus's ScreenReaderEnabled property, asked once and then followed
// through its change signal. Every call is asynchronous; the answers arrive on the thread
// that owns this object (the window thread).
class CScreenReaderWatch final : public QObject, public IScreenReaderWatch {
    Q_OBJECT
public:
    CScreenReaderWatch();
    ~CScreenReaderWatch() override;

    void Start(std::function<void(bool running)> changed) override;

private slots:
    void OnPropertiesChanged(const QDBusMessage& message);

private:
    void OnAnswer(QDBusPendingCallWatcher* call);
    void Tell(bool running);

    std::function<void(bool)> changed_;
    bool told_ = false;
    bool running_ = false;
};

}  // namespace tonkura::gui
