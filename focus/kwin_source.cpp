#include "focus/kwin_source.h"

#include "focus/bus_names.h"
#include "focus/kwin_receiver.h"
#include "focus/kwin_scripts.h"
#include "focus/process_name.h"
#include "focus/report_fields.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <cstdio>

namespace focus {

namespace {

const QString kKWinService = QStringLiteral("org.kde.KWin");
const QString kScriptingPath = QStringLiteral("/Scripting");
const QString kScriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
constexpr int kCallTimeoutMs = 5000;

QDBusMessage callScripting(const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kKWinService, kScriptingPath, kScriptingInterface, method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
}

WindowInfo windowFrom(const QJsonObject &o)
{
    WindowInfo info;
    info.appId = reportName(o.value(QLatin1String("desktopFileName")));
    info.instance = reportName(o.value(QLatin1String("resourceName")));
    info.wmClass = reportName(o.value(QLatin1String("resourceClass")));
    info.title = o.value(QLatin1String("caption")).toString();
    info.pid = reportPid(o.value(QLatin1String("pid")));
    completeExecutable(info);
    return info;
}

} // namespace

// Only KWin's own connection, where its scripts' callDBus comes from, may report: any
// other client of the session bus could otherwise switch the keyboard at will.
bool KWinReceiver::fromKWin()
{
    if (!calledFromDBus())
        return false;
    if (m_source->isKWin(message().service()))
        return true;
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("only KWin reports the window in front"));
    return false;
}

void KWinReceiver::Activated(const QString &json)
{
    if (fromKWin())
        m_source->reportActivated(json);
}

void KWinReceiver::Windows(const QString &json)
{
    if (fromKWin())
        m_source->reportWindows(json);
}

KWinSource::KWinSource(QObject *parent) : FocusSource(parent) {}

KWinSource::~KWinSource()
{
    unload();
}

bool KWinSource::start(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return fail(QStringLiteral("no D-Bus session bus"));
    if (!bus.interface()->isServiceRegistered(kKWinService))
        return fail(QStringLiteral("KWin is not on the session bus"));

    m_kwinOwner = bus.interface()->serviceOwner(kKWinService);
    removeStaleScripts();

    static QAtomicInt counter;
    const int n = counter.fetchAndAddRelaxed(1);
    m_objectPath = QStringLiteral("%1/%2").arg(QLatin1String(kKWinReportPath)).arg(n);
    m_receiver = new KWinReceiver(this, this);
    if (!bus.registerObject(m_objectPath, m_receiver, QDBusConnection::ExportScriptableSlots))
        return fail(QStringLiteral("cannot register %1 on the session bus").arg(m_objectPath));

    // The script calls back on this process's own bus name, so several programs (the
    // switcher and the configurator's window list) can each load their own copy.
    QFile shipped(QStringLiteral(":/focus/r5config-focus.js"));
    if (!shipped.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("the KWin script is missing from the program"));
    QByteArray text = shipped.readAll();
    text.replace("@R5_SERVICE@", bus.baseService().toUtf8());
    text.replace("@R5_OBJECT@", m_objectPath.toUtf8());
    // KWin reads the file after loadScript returns, so it stays until the script is
    // unloaded. Written whole under another name first: a switcher starting meanwhile
    // must never take a half-written copy for a stale one.
    const QString folder = kwinScriptFolder();
    m_pluginName = kwinScriptName(QCoreApplication::applicationPid(), n);
    const QString path = folder + QLatin1Char('/') + m_pluginName + QStringLiteral(".js");
    QTemporaryFile temp(folder + QStringLiteral("/.r5config-focus-XXXXXX"));
    if (!temp.open() || temp.write(text) != text.size() || !temp.flush())
        return fail(QStringLiteral("cannot write the KWin script to %1").arg(folder));
    temp.close();
    // rename(2) replaces whatever has that name, a link too, without following it.
    if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QStringLiteral("cannot write the KWin script to %1").arg(path));
    temp.setAutoRemove(false);
    m_scriptPath = path;

    const QDBusMessage loaded = callScripting(QStringLiteral("loadScript"), {m_scriptPath, m_pluginName});
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty())
        return fail(QStringLiteral("KWin did not load the script: %1").arg(loaded.errorMessage()));
    if (loaded.arguments().first().toInt() < 0)
        return fail(QStringLiteral("KWin refused the script %1").arg(m_pluginName));
    m_loaded = true;
    const QDBusMessage started = callScripting(QStringLiteral("start"), {});
    if (started.type() != QDBusMessage::ReplyMessage)
        return fail(QStringLiteral("KWin did not start the script: %1").arg(started.errorMessage()));

    // A KWin that leaves or is replaced takes the script with it.
    m_kwinWatcher = new QDBusServiceWatcher(kKWinService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_kwinWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                m_kwinOwner = newOwner;
                m_loaded = false;
                if (!m_stopped) {
                    m_stopped = true;
                    emit stopped(newOwner.isEmpty() ? QStringLiteral("KWin left the session bus")
                                                    : QStringLiteral("KWin was replaced"));
                }
            });
    return true;
}

void KWinSource::unload()
{
    if (m_loaded) {
        m_loaded = false;
        callScripting(QStringLiteral("unloadScript"), {m_pluginName});
    }
    if (!m_scriptPath.isEmpty()) {
        QFile::remove(m_scriptPath);
        m_scriptPath.clear();
    }
    if (m_receiver) {
        QDBusConnection::sessionBus().unregisterObject(m_objectPath);
        m_receiver = nullptr;
    }
}

bool KWinSource::isKWin(const QString &sender) const
{
    return !sender.isEmpty() && sender == m_kwinOwner;
}

// A copy whose switcher is gone would call a bus name nobody has on every focus change,
// for as long as KWin runs.
void KWinSource::removeStaleScripts()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const auto gone = [bus](const QString &service) { return !bus->isServiceRegistered(service); };
    for (const KWinScriptFile &file : staleKWinScripts(kwinScriptFolder(), gone)) {
        callScripting(QStringLiteral("unloadScript"), {file.plugin});
        QFile::remove(file.path);
    }
}

void KWinSource::reportActivated(const QString &json)
{
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    if (o.isEmpty() || m_stopped)
        return;
    const QString id = o.value(QLatin1String("id")).toString();
    if (!id.isEmpty() && id == m_lastId)
        return;
    m_lastId = id;
    emit activated(windowFrom(o));
}

void KWinSource::reportWindows(const QString &json)
{
    QList<WindowInfo> list;
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue &v : array)
        list << windowFrom(v.toObject());
    m_windows = list;
}

} // namespace focus
