// A stand-in for logind on a private system bus (DBUS_SYSTEM_BUS_ADDRESS): the parts of
// org.freedesktop.login1 the switcher uses, driven by lines on standard input the way a
// user and the computer would, reporting on standard output what its clients did.
//
//   in:  lock | unlock (the session's signals)   hint 1 | hint 0 (LockedHint)
//        sleep | wake (PrepareForSleep true / false)
//   out: ready                 the name is owned
//        inhibit WHAT MODE     a client took an inhibitor
//        released              its descriptor was closed
//
// One session, "c1", of the user running the stand-in, which is also the user's Display.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QSocketNotifier>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

struct SessionRef {
    QString id;
    QDBusObjectPath path;
};

QDBusArgument &operator<<(QDBusArgument &a, const SessionRef &s)
{
    a.beginStructure();
    a << s.id << s.path;
    a.endStructure();
    return a;
}

const QDBusArgument &operator>>(const QDBusArgument &a, SessionRef &s)
{
    a.beginStructure();
    a >> s.id >> s.path;
    a.endStructure();
    return a;
}

} // namespace

Q_DECLARE_METATYPE(SessionRef)

class Manager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
    Q_PROPERTY(QString DelayInhibited READ delayInhibited)
public:
    QString delayInhibited() const { return m_readEnd >= 0 ? QStringLiteral("sleep") : QString(); }

public slots:
    QDBusObjectPath GetSession(const QString &id)
    {
        if (id != QLatin1String("c1")) {
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"), QStringLiteral("No session '%1' known").arg(id));
            return {};
        }
        return QDBusObjectPath(kSessionPath);
    }
    QDBusObjectPath GetSessionByPID(uint pid)
    {
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                       QStringLiteral("PID %1 does not belong to any known session").arg(pid));
        return {};
    }
    QDBusObjectPath GetUser(uint uid) { return QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/user/_%1").arg(uid)); }
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &, const QString &, const QString &mode)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("no pipe"));
            return {};
        }
        delete m_notifier;
        if (m_readEnd >= 0)
            ::close(m_readEnd);
        m_readEnd = fds[0];
        // The write end's last copy closing shows as end of file on the read end.
        m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char c;
            if (::read(m_readEnd, &c, 1) > 0)
                return;
            m_notifier->setEnabled(false);
            m_notifier->deleteLater();
            m_notifier = nullptr;
            ::close(m_readEnd);
            m_readEnd = -1;
            out() << "released" << Qt::endl;
        });
        out() << "inhibit " << what << ' ' << mode << Qt::endl;
        QDBusUnixFileDescriptor fd(fds[1]); // a copy of its own
        ::close(fds[1]);
        return fd;
    }

signals:
    void PrepareForSleep(bool start);

private:
    int m_readEnd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

class Session : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)
public:
    bool lockedHint() const { return m_locked; }
    void setLockedHint(bool locked)
    {
        m_locked = locked;
        QDBusMessage m = QDBusMessage::createSignal(kSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("PropertiesChanged"));
        m.setArguments({QStringLiteral("org.freedesktop.login1.Session"),
                        QVariantMap{{QStringLiteral("LockedHint"), locked}}, QStringList()});
        QDBusConnection::systemBus().send(m);
    }

signals:
    void Lock();
    void Unlock();

private:
    bool m_locked = false;
};

class User : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.User")
    Q_PROPERTY(SessionRef Display READ display)
public:
    SessionRef display() const { return SessionRef{QStringLiteral("c1"), QDBusObjectPath(kSessionPath)}; }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<SessionRef>();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        QTextStream(stderr) << "logind stand-in: no system bus at " << qgetenv("DBUS_SYSTEM_BUS_ADDRESS") << Qt::endl;
        return 1;
    }
    Manager manager;
    Session session;
    User user;
    const auto all = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties;
    bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager, all);
    bus.registerObject(kSessionPath, &session, all);
    bus.registerObject(QStringLiteral("/org/freedesktop/login1/user/_%1").arg(::getuid()), &user, all);
    if (!bus.registerService(QStringLiteral("org.freedesktop.login1"))) {
        QTextStream(stderr) << "logind stand-in: " << bus.lastError().message() << Qt::endl;
        return 1;
    }
    out() << "ready" << Qt::endl;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, int(n));
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "lock")
                emit session.Lock();
            else if (line == "unlock")
                emit session.Unlock();
            else if (line == "hint 1" || line == "hint 0")
                session.setLockedHint(line == "hint 1");
            else if (line == "sleep" || line == "wake")
                emit manager.PrepareForSleep(line == "sleep");
            out() << "did " << line << Qt::endl;
        }
    });
    return app.exec();
}

#include "logind_standin.moc"
