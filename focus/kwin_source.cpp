#include "focus/kwin_source.h"

#include "focus/bus_names.h"
#include "focus/kwin_receiver.h"
#include "focus/process_name.h"
#include "focus/report_fields.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

void KWinReceiver::Activated(const QString &json) { m_source->reportActivated(json); }
void KWinReceiver::Windows(const QString &json) { m_source->reportWindows(json); }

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
    // KWin reads the file after loadScript returns, so it stays until the script is unloaded.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    m_script = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/r5config-focus-XXXXXX.js"));
    if (!m_script->open() || m_script->write(text) != text.size() || !m_script->flush())
        return fail(QStringLiteral("cannot write the KWin script to %1").arg(folder));
    m_script->close();

    m_pluginName = QStringLiteral("r5config-focus-%1-%2")
                       .arg(bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_')))
                       .arg(n);
    const QDBusMessage loaded = callScripting(QStringLiteral("loadScript"), {m_script->fileName(), m_pluginName});
    if (loaded.type() != QDBusMessage::ReplyMessage || loaded.arguments().isEmpty())
        return fail(QStringLiteral("KWin did not load the script: %1").arg(loaded.errorMessage()));
    if (loaded.arguments().first().toInt() < 0)
        return fail(QStringLiteral("KWin refused the script %1").arg(m_pluginName));
    m_loaded = true;
    const QDBusMessage started = callScripting(QStringLiteral("start"), {});
    if (started.type() != QDBusMessage::ReplyMessage)
        return fail(QStringLiteral("KWin did not start the script: %1").arg(started.errorMessage()));

    m_kwinWatcher = new QDBusServiceWatcher(kKWinService, bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_kwinWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        m_loaded = false;
        if (!m_stopped) {
            m_stopped = true;
            emit stopped(QStringLiteral("KWin left the session bus"));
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
    if (m_receiver) {
        QDBusConnection::sessionBus().unregisterObject(m_objectPath);
        m_receiver = nullptr;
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
