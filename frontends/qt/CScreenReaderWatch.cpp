#include "CScreenReaderWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>
#include <QVariantMap>

namespace tonkura::gui {
namespace {

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kStatusInterface = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kEnabled = QStringLiteral("ScreenReaderEnabled");
// The answer is a local bus's: a bus this slow is as good as none, and what the program says
// at start-up waits for it.
constexpr int kAnswerTimeoutInMs = 1000;

}  // namespace

CScreenReaderWatch::CScreenReaderWatch() = default;
CScreenReaderWatch::~CScreenReaderWatch() = default;

void CScreenReaderWatch::Start(std::function<void(bool running)> changed) {
    changed_ = std::move(changed);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a session bus there is no screen reader to hear; said after start-up.
        QTimer::singleShot(0, this, [this] { Tell(false); });
        return;
    }
    bus.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                SLOT(OnPropertiesChanged(QDBusMessage)));
    QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    ask << kStatusInterface << kEnabled;
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(ask, kAnswerTimeoutInMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) { OnAnswer(done); });
}

void CScreenReaderWatch::OnAnswer(QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<QDBusVariant> reply = *call;
    call->deleteLater();
    // An error (no accessibility bus) counts as no screen reader.
    Tell(!reply.isError() && reply.value().variant().toBool());
}

void CScreenReaderWatch::OnPropertiesChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).toString() != kStatusInterface) return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1));
    const auto found = changed.constFind(kEnabled);
    if (found == changed.constEnd()) return;
    Tell(found->toBool());
}

void CScreenReaderWatch::Tell(bool running) {
    if (told_ && running == running_) return;
    told_ = true;
    running_ = running;
    if (changed_) changed_(running);
}

}  // namespace tonkura::gui
