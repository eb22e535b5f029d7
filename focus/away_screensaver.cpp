#include "focus/away_screensaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>

namespace focus {

ScreenSaverSource::ScreenSaverSource(const QString &service, const QString &path, QObject *parent)
    : AwaySource(parent), m_service(service), m_path(path)
{
}

ScreenSaverSource *ScreenSaverSource::freedesktop(QObject *parent)
{
    return new ScreenSaverSource(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"), parent);
}

ScreenSaverSource *ScreenSaverSource::gnome(QObject *parent)
{
    return new ScreenSaverSource(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"), parent);
}

bool ScreenSaverSource::start(QString *error)
{
    // Without an address libdbus would start a bus of its own for the X display
    // (dbus-launch): there is no screen locker on that one.
    const bool named = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        || (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
            && QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));
    QDBusConnection bus = named ? QDBusConnection::sessionBus() : QDBusConnection(QString());
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("no D-Bus session bus");
        return false;
    }
    // The interface has the service's name. Connected by name: Qt follows its owner.
    bus.connect(m_service, m_path, m_service, QStringLiteral("ActiveChanged"), this, SLOT(onActiveChanged(bool)));
    m_watcher = new QDBusServiceWatcher(m_service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                if (newOwner.isEmpty())
                    setActive(false);
                else
                    ask();
            });
    if (bus.interface()->isServiceRegistered(m_service))
        ask();
    else
        QMetaObject::invokeMethod(this, &ScreenSaverSource::markSettled, Qt::QueuedConnection);
    return true;
}

void ScreenSaverSource::ask()
{
    const int asked = ++m_asked;
    QDBusMessage m = QDBusMessage::createMethodCall(m_service, m_path, m_service, QStringLiteral("GetActive"));
    auto *watch = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<bool> reply = *w;
        // A change signalled while the question was out is newer than its answer.
        if (asked == m_asked && !reply.isError())
            setActive(reply.value());
        // Answered, failed or overtaken by a change: what holds is known either way.
        markSettled();
    });
}

void ScreenSaverSource::onActiveChanged(bool active)
{
    ++m_asked;
    setActive(active);
    markSettled();
}

void ScreenSaverSource::setActive(bool active)
{
    setCause(AwayCause::Lock, m_active, active);
}

} // namespace focus
