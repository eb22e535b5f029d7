#include "focus/kwin_scripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace focus {

namespace {

const QString kPrefix = QStringLiteral("r5config-focus-");
constexpr qint64 kMaxScriptBytes = 64 * 1024;

bool processGone(qint64 pid)
{
    return pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
}

QString serviceIn(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression line(QStringLiteral("^var SERVICE = \"([^\"]*)\";$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(f.read(kMaxScriptBytes)));
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString kwinScriptFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
}

QString kwinScriptName(qint64 pid, int n)
{
    return kPrefix + QStringLiteral("%1-%2-%3").arg(::getuid()).arg(pid).arg(n);
}

QList<KWinScriptFile> kwinScriptFiles(const QString &folder)
{
    static const QRegularExpression name(QStringLiteral("^r5config-focus-(\\d+)-(\\d+)-(\\d+)\\.js$"));
    const uint uid = ::getuid();
    QList<KWinScriptFile> files;
    const QFileInfoList entries = QDir(folder).entryInfoList({kPrefix + QLatin1String("*.js")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch m = name.match(entry.fileName());
        // In a shared temporary folder another user may make a file of this user's name.
        if (!m.hasMatch() || m.captured(1).toUInt() != uid || entry.isSymLink() || entry.ownerId() != uid)
            continue;
        KWinScriptFile file;
        file.path = entry.filePath();
        file.plugin = entry.completeBaseName();
        file.pid = m.captured(2).toLongLong();
        file.service = serviceIn(file.path);
        files << file;
    }
    return files;
}

QList<KWinScriptFile> staleKWinScripts(const QString &folder, const std::function<bool(const QString &)> &serviceGone)
{
    QList<KWinScriptFile> stale;
    for (const KWinScriptFile &file : kwinScriptFiles(folder))
        if (processGone(file.pid) || file.service.isEmpty() || serviceGone(file.service))
            stale << file;
    return stale;
}

} // namespace focus
