#include "focus/process_name.h"

#include <QFile>
#include <QFileInfo>

namespace focus {

namespace {

// The last part of a Unix or Windows path.
QString baseName(const QString &path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

bool isExe(const QString &arg)
{
    return arg.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) && baseName(arg).size() > 4;
}

} // namespace

QString executableNameFrom(const QString &exePath, const QStringList &argv)
{
    // Wine gives a Windows program's process its Windows path as argv[0]; "wine game.exe"
    // and Proton's launchers name it among the first arguments.
    if (!argv.isEmpty() && isExe(argv.first()))
        return baseName(argv.first());
    const QString exe = baseName(exePath.isEmpty() && !argv.isEmpty() ? argv.first() : exePath);
    if (exe.startsWith(QLatin1String("wine"), Qt::CaseInsensitive)) {
        for (const QString &arg : argv)
            if (isExe(arg))
                return baseName(arg);
    }
    // A deleted executable (updated while running) reads "name (deleted)".
    const QString deleted = QStringLiteral(" (deleted)");
    return exe.endsWith(deleted) ? exe.chopped(deleted.size()) : exe;
}

QString executableName(qint64 pid)
{
    if (pid <= 0)
        return QString();
    const QString dir = QStringLiteral("/proc/%1/").arg(pid);
    QFile cmdline(dir + QStringLiteral("cmdline"));
    QStringList argv;
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray raw = cmdline.read(64 * 1024);
        for (const QByteArray &a : raw.split('\0'))
            if (!a.isEmpty())
                argv << QString::fromLocal8Bit(a);
    }
    const QString exePath = QFileInfo(dir + QStringLiteral("exe")).symLinkTarget();
    if (argv.isEmpty() && exePath.isEmpty())
        return QString();
    return executableNameFrom(exePath, argv);
}

void completeExecutable(WindowInfo &info)
{
    if (info.exe.isEmpty() && info.pid > 0)
        info.exe = executableName(info.pid);
    if (info.exe.isEmpty() && info.instance.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        info.exe = info.instance;
}

} // namespace focus
