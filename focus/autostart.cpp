#include "focus/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace focus {

namespace {

constexpr int kCommandTimeoutMs = 30000;

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString entryPath(const AutostartSetup &setup)
{
    return setup.configHome + QStringLiteral("/autostart/") + QLatin1String(kAutostartEntry);
}

// One argument of a desktop entry's Exec key, quoted where it needs to be.
QString execArgument(const QString &arg)
{
    static const QString plain = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+");
    bool simple = !arg.isEmpty();
    for (QChar c : arg)
        if (!plain.contains(c))
            simple = false;
    if (simple)
        return arg;
    QString quoted = QStringLiteral("\"");
    for (QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\"); // the key's own escape, then the Exec quoting's
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

bool runSystemctl(const AutostartSetup &setup, const QStringList &args, QString *output, QString *error)
{
    QProcess p;
    p.setProgram(setup.systemctl);
    p.setArguments(QStringList{QStringLiteral("--user")} + args);
    p.start();
    if (!p.waitForStarted(kCommandTimeoutMs))
        return fail(error, QStringLiteral("cannot run %1: %2").arg(setup.systemctl, p.errorString()));
    if (!p.waitForFinished(kCommandTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        return fail(error, QStringLiteral("%1 %2 did not finish").arg(setup.systemctl, args.join(QLatin1Char(' '))));
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(error, QStringLiteral("%1 --user %2: %3").arg(setup.systemctl, args.join(QLatin1Char(' ')),
                                                                  QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    return true;
}

QByteArray entryText(const AutostartSetup &setup)
{
    QFile shipped(QStringLiteral(":/focus/r5config-autoswitch.desktop"));
    QByteArray text;
    if (shipped.open(QIODevice::ReadOnly))
        text = shipped.readAll();
    QStringList exec{execArgument(setup.program)};
    for (const QString &a : setup.arguments)
        exec << execArgument(a);
    QByteArray out;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("Exec="))
            out += "Exec=" + exec.join(QLatin1Char(' ')).toUtf8() + '\n';
        else if (!line.isEmpty() || !out.isEmpty())
            out += line + '\n';
    }
    while (out.endsWith("\n\n"))
        out.chop(1);
    return out;
}

} // namespace

AutostartSetup autostartSetup()
{
    AutostartSetup s;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    s.systemdUser = !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/systemd/private"));
    s.systemctl = QStringLiteral("systemctl");
    s.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (s.configHome.isEmpty() || !QDir::isAbsolutePath(s.configHome))
        s.configHome = QDir::homePath() + QStringLiteral("/.config");
    // The installation puts r5ctl beside the window's program; the entry and the process
    // name that file, wherever the installation lies.
    const QString beside = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/r5ctl") : QString();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("r5ctl"));
    s.program = !beside.isEmpty() && QFileInfo(beside).isExecutable() ? beside
        : !onPath.isEmpty() ? QFileInfo(onPath).canonicalFilePath() : beside;
    s.arguments = {QStringLiteral("autoswitch")};
    return s;
}

bool setAutostart(bool on, QString *error) { return setAutostart(autostartSetup(), on, error); }
bool isAutostartOn() { return isAutostartOn(autostartSetup()); }

bool setAutostart(const AutostartSetup &setup, bool on, QString *error)
{
    const QString unit = QLatin1String(kAutostartUnit);
    const bool sessionOnly = !setup.sessionArguments.isEmpty() && setup.sessionArguments != setup.arguments;
    const QStringList now = sessionOnly ? setup.sessionArguments : setup.arguments;
    auto startNow = [&] {
        if (runningSwitchers(setup, now).isEmpty() && !QProcess::startDetached(setup.program, now))
            return fail(error, QStringLiteral("cannot start %1").arg(setup.program));
        return true;
    };
    auto stopNow = [&](const QStringList &arguments) {
        for (qint64 pid : runningSwitchers(setup, arguments))
            ::kill(static_cast<pid_t>(pid), SIGTERM);
    };
    if (setup.systemdUser) {
        // The unit runs the login's switcher: with --now only when that is the one wanted now.
        QStringList args{on ? QStringLiteral("enable") : QStringLiteral("disable"), QStringLiteral("--now"), unit};
        if (on && sessionOnly)
            args.removeAt(1);
        if (!runSystemctl(setup, args, nullptr, error))
            return false;
        if (!sessionOnly)
            return true;
        if (on)
            return startNow();
        stopNow(now);
        return true;
    }

    const QString path = entryPath(setup);
    if (on) {
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(error, QStringLiteral("%1: cannot create the folder").arg(QFileInfo(path).absolutePath()));
        QSaveFile file(path);
        const QByteArray text = entryText(setup);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            return fail(error, QStringLiteral("%1: %2").arg(path, file.errorString()));
        return startNow();
    }
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return fail(error, QStringLiteral("%1: cannot remove it").arg(path));
    stopNow(setup.arguments);
    if (sessionOnly)
        stopNow(now);
    return true;
}

bool isAutostartOn(const AutostartSetup &setup)
{
    if (setup.systemdUser) {
        QString state;
        runSystemctl(setup, {QStringLiteral("is-enabled"), QLatin1String(kAutostartUnit)}, &state, nullptr);
        return state == QLatin1String("enabled");
    }
    QFile file(entryPath(setup));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.trimmed() == "Hidden=true")
            return false;
    return true;
}

QList<qint64> runningSwitchers(const AutostartSetup &setup)
{
    return runningSwitchers(setup, setup.arguments);
}

QList<qint64> runningSwitchers(const AutostartSetup &setup, const QStringList &arguments)
{
    QList<qint64> pids;
    const QString program = QFileInfo(setup.program).canonicalFilePath();
    if (program.isEmpty())
        return pids;
    const uint uid = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        const QString dir = QStringLiteral("/proc/") + entry;
        if (QFileInfo(dir).ownerId() != uid)
            continue;
        if (QFileInfo(dir + QStringLiteral("/exe")).canonicalFilePath() != program)
            continue;
        QFile cmdline(dir + QStringLiteral("/cmdline"));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        QStringList argv;
        for (const QByteArray &a : cmdline.readAll().split('\0'))
            argv << QString::fromLocal8Bit(a);
        while (!argv.isEmpty() && argv.last().isEmpty())
            argv.removeLast();
        if (argv.mid(1) == arguments)
            pids << pid;
    }
    return pids;
}

} // namespace focus
