#include "focus/away_logind.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>

#include <fcntl.h>
#include <unistd.h>

namespace focus {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kUser = QStringLiteral("org.freedesktop.login1.User");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// Asked at start and after each wake-up; logind answers at once or not at all.
constexpr int kCallTimeoutMs = 2000;

QDBusMessage callManager(const QDBusConnection &bus, const QString &method, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, method);
    m.setArguments(args);
    return bus.call(m, QDBus::Block, kCallTimeoutMs);
}

QVariant busProperty(const QDBusConnection &bus, const QString &path, const QString &interface, const QString &name)
{
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, kProperties, QStringLiteral("Get"));
    m.setArguments({interface, name});
    const QDBusMessage reply = bus.call(m, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    return reply.arguments().first().value<QDBusVariant>().variant();
}

} // namespace

LogindSource::LogindSource(QObject *parent) : AwaySource(parent), m_bus(QDBusConnection::systemBus()) {}

LogindSource::~LogindSource() = default;

QString LogindSource::name() const
{
    return m_session.isEmpty() && m_bus.isConnected() ? QStringLiteral("logind's sleep")
                                                      : QStringLiteral("logind's session lock and sleep");
}

bool LogindSource::start(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_bus.isConnected())
        return fail(QStringLiteral("no D-Bus system bus"));
    if (!m_bus.interface()->isServiceRegistered(kService))
        return fail(QStringLiteral("logind (%1) does not run on the system bus").arg(kService));
    QString why;
    m_session = findSession(&why);
    if (m_session.isEmpty())
        emit notice(QStringLiteral("logind: %1; only sleep is followed").arg(why));
    m_bus.connect(kService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    if (!m_session.isEmpty()) {
        m_bus.connect(kService, m_session, kSession, QStringLiteral("Lock"), this, SLOT(onLock()));
        m_bus.connect(kService, m_session, kSession, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
        m_bus.connect(kService, m_session, kProperties, QStringLiteral("PropertiesChanged"), this,
                      SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    }
    // logind restarted: its inhibitors are gone with it.
    auto *watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &LogindSource::onOwnerChanged);
    takeSleepDelay();
    if (!m_session.isEmpty())
        readLockedHint();
    // The lock was asked above and waited for; a sleep under way shows as its signal.
    QMetaObject::invokeMethod(this, &LogindSource::markSettled, Qt::QueuedConnection);
    return true;
}

QString LogindSource::findSession(QString *error) const
{
    // The session this process runs in; a user service runs in none, and then the user's
    // graphical session (logind's Display) is the one whose lock counts.
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    QDBusMessage reply = id.isEmpty()
        ? callManager(m_bus, QStringLiteral("GetSessionByPID"), {uint(::getpid())})
        : callManager(m_bus, QStringLiteral("GetSession"), {id});
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        return reply.arguments().first().value<QDBusObjectPath>().path();
    reply = callManager(m_bus, QStringLiteral("GetUser"), {uint(::getuid())});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *error = QStringLiteral("this user has no session: %1").arg(reply.errorMessage());
        return QString();
    }
    const QString user = reply.arguments().first().value<QDBusObjectPath>().path();
    const QVariant display = busProperty(m_bus, user, kUser, QStringLiteral("Display"));
    QString sessionId;
    QDBusObjectPath path;
    if (display.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = display.value<QDBusArgument>();
        arg.beginStructure();
        arg >> sessionId >> path;
        arg.endStructure();
    }
    if (path.path().isEmpty() || path.path() == QLatin1String("/")) {
        *error = QStringLiteral("this user has no graphical session");
        return QString();
    }
    return path.path();
}

void LogindSource::takeSleepDelay()
{
    if (m_asking || m_delay.held())
        return;
    m_asking = true;
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("Inhibit"));
    m.setArguments({QStringLiteral("sleep"), QStringLiteral("r5ctl autoswitch"),
                    QStringLiteral("Sets the keyboard's away profile before the computer sleeps"), QStringLiteral("delay")});
    auto *watch = new QDBusPendingCallWatcher(m_bus.asyncCall(m, kCallTimeoutMs), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        if (reply.isError()) {
            emit notice(QStringLiteral("logind: no delay before sleep: %1").arg(reply.error().message()));
            return;
        }
        // The reply's descriptor closes with it: ours is a copy.
        const int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (fd >= 0 && !m_sleeping)
            m_delay.hold(fd);
        else if (fd >= 0)
            ::close(fd);
    });
}

void LogindSource::readLockedHint()
{
    const QVariant hint = busProperty(m_bus, m_session, kSession, QStringLiteral("LockedHint"));
    if (hint.isValid())
        setLocked(hint.toBool());
}

void LogindSource::onPrepareForSleep(bool sleeping)
{
    setSleeping(sleeping);
}

void LogindSource::setSleeping(bool sleeping)
{
    if (sleeping == m_sleeping)
        return;
    m_sleeping = sleeping;
    if (sleeping) {
        // Connected directly, away() returns once the profile was sent (or not).
        m_delay.arm();
        emit away(AwayCause::Sleep);
        m_delay.release();
    } else {
        emit back(AwayCause::Sleep);
        takeSleepDelay();
    }
}

void LogindSource::onLock()
{
    setLocked(true);
}

void LogindSource::onUnlock()
{
    setLocked(false);
}

void LogindSource::onPropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
{
    if (interface != kSession)
        return;
    if (changed.contains(QStringLiteral("LockedHint")))
        setLocked(changed.value(QStringLiteral("LockedHint")).toBool());
    else if (invalidated.contains(QStringLiteral("LockedHint")))
        readLockedHint();
}

void LogindSource::onOwnerChanged(const QString &, const QString &, const QString &newOwner)
{
    m_delay.release();
    if (newOwner.isEmpty())
        return;
    setSleeping(false);
    takeSleepDelay();
    if (!m_session.isEmpty())
        readLockedHint();
}

void LogindSource::setLocked(bool locked)
{
    setCause(AwayCause::Lock, m_locked, locked);
}

} // namespace focus
