#include "focus/gnome_source.h"

#include "focus/bus_names.h"
#include "focus/process_name.h"
#include "focus/report_fields.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace focus {

namespace {

const QString kService = QLatin1String(kGnomeFocusService);
const QString kPath = QLatin1String(kGnomeFocusPath);
const QString kInterface = QLatin1String(kGnomeFocusInterface);
const QString kShellService = QLatin1String(kGnomeShellService);

WindowInfo windowFrom(const QJsonObject &o)
{
    WindowInfo info;
    info.appId = reportName(o.value(QLatin1String("appId")));
    info.instance = reportName(o.value(QLatin1String("instance")));
    info.wmClass = reportName(o.value(QLatin1String("wmClass")));
    info.title = o.value(QLatin1String("title")).toString();
    info.pid = reportPid(o.value(QLatin1String("pid")));
    completeExecutable(info);
    return info;
}

} // namespace

GnomeSource::GnomeSource(QObject *parent) : FocusSource(parent) {}

bool GnomeSource::start(QString *error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("no D-Bus session bus");
        return false;
    }
    bus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this, SLOT(onActivated(QString)));
    m_watcher = new QDBusServiceWatcher(this);
    m_watcher->setConnection(bus);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_watcher->setWatchedServices({kService, kShellService});
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &GnomeSource::ownersChanged);
    if (bus.interface()->serviceOwner(kService).value().isEmpty())
        emit notice(QStringLiteral("waiting for the GNOME Shell extension: enable it with "
                                   "\"gnome-extensions enable %1\" (GNOME 45 and later) or "
                                   "\"gnome-extensions enable %2\" (GNOME 42 to 44); "
                                   "log out and in once after installing")
                        .arg(QLatin1String(kExtensionUuid), QLatin1String(kLegacyExtensionUuid)));
    else
        ownersChanged();
    return true;
}

// Both owners are read from the bus each time rather than taken from the change reports:
// those of two names may come in either order, or one before the watch is in place.
void GnomeSource::ownersChanged()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QString extension = bus->serviceOwner(kService).value();
    const QString shell = bus->serviceOwner(kShellService).value();
    const QString trusted = !extension.isEmpty() && extension == shell ? extension : QString();
    if (trusted == m_trusted) {
        if (trusted.isEmpty())
            tellRefused(extension);
        return;
    }
    const bool was = !m_trusted.isEmpty();
    m_trusted = trusted;
    m_lastId.clear();
    if (!trusted.isEmpty()) {
        m_refused.clear();
        askFocus();
        return;
    }
    if (was && extension.isEmpty())
        emit notice(QStringLiteral("the GNOME Shell extension stopped reporting"));
    tellRefused(extension);
}

// Before GNOME Shell has its own name, or a program posing as the extension: said once
// for each such owner.
void GnomeSource::tellRefused(const QString &owner)
{
    if (owner.isEmpty() || owner == m_refused)
        return;
    m_refused = owner;
    emit notice(QStringLiteral("%1 is held by a program other than GNOME Shell: its reports are ignored").arg(kService));
}

void GnomeSource::askFocus()
{
    // Asked of the owner checked, not of the name, which may change hands meanwhile.
    const QString owner = m_trusted;
    const QDBusMessage call = QDBusMessage::createMethodCall(owner, kPath, kInterface, QStringLiteral("GetFocus"));
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, owner](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QString> reply = *w;
        if (reply.isValid() && owner == m_trusted)
            report(reply.value());
        w->deleteLater();
    });
}

void GnomeSource::onActivated(const QString &json)
{
    if (calledFromDBus() && !m_trusted.isEmpty() && message().service() == m_trusted)
        report(json);
}

void GnomeSource::report(const QString &json)
{
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    if (o.isEmpty())
        return;
    const QString id = o.value(QLatin1String("id")).toString();
    if (!id.isEmpty() && id == m_lastId)
        return;
    m_lastId = id;
    emit activated(windowFrom(o));
}

QList<WindowInfo> GnomeSource::openWindows() const
{
    QList<WindowInfo> list;
    // Looked up now: the list may be wanted without the source started.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QString owner = bus ? bus->serviceOwner(kService).value() : QString();
    if (owner.isEmpty() || owner != bus->serviceOwner(kShellService).value())
        return list;
    const QDBusMessage call = QDBusMessage::createMethodCall(owner, kPath, kInterface, QStringLiteral("ListWindows"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    const QJsonArray array = QJsonDocument::fromJson(reply.arguments().first().toString().toUtf8()).array();
    for (const QJsonValue &v : array)
        list << windowFrom(v.toObject());
    return list;
}

} // namespace focus
