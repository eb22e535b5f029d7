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
    m_watcher = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                m_lastId.clear();
                if (newOwner.isEmpty())
                    emit notice(QStringLiteral("the GNOME Shell extension %1 stopped reporting").arg(QLatin1String(kExtensionUuid)));
                else
                    askFocus();
            });
    if (bus.interface()->isServiceRegistered(kService))
        askFocus();
    else
        emit notice(QStringLiteral("waiting for the GNOME Shell extension %1: enable it with "
                                   "\"gnome-extensions enable %1\" (log out and in once after installing)")
                        .arg(QLatin1String(kExtensionUuid)));
    return true;
}

void GnomeSource::askFocus()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetFocus"));
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QString> reply = *w;
        if (reply.isValid())
            onActivated(reply.value());
        w->deleteLater();
    });
}

void GnomeSource::onActivated(const QString &json)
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
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("ListWindows"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return list;
    const QJsonArray array = QJsonDocument::fromJson(reply.arguments().first().toString().toUtf8()).array();
    for (const QJsonValue &v : array)
        list << windowFrom(v.toObject());
    return list;
}

} // namespace focus
