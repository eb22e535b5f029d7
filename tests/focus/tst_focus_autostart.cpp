// Turning automatic switching on and off for login: the XDG autostart entry with the
// process started and stopped now, and the systemd user unit through systemctl.
#include "focus/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace focus;

class TestFocusAutostart : public QObject {
    Q_OBJECT
private slots:
    void xdgEntryAndProcess();
    void systemdUnit_data();
    void systemdUnit();
    void switcherProgram_data();
    void switcherProgram();
    void sessionSwitcher_data();
    void sessionSwitcher();
    void cleanup();

private:
    AutostartSetup m_setup;
    // Outlives a test that failed half-way, so cleanup still finds its switchers.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFocusAutostart::cleanup()
{
    if (!m_setup.program.isEmpty())
        for (const QStringList &args : {m_setup.arguments, m_setup.sessionArguments})
            for (qint64 pid : runningSwitchers(m_setup, args))
                ::kill(pid_t(pid), SIGKILL);
    m_setup = AutostartSetup();
    m_dir.reset();
}

void TestFocusAutostart::xdgEntryAndProcess()
{
    QTemporaryDir dir;
    // A program path with a space and a quote needs quoting in the entry's Exec key.
    const QString folder = dir.filePath(QStringLiteral("my \"tools\""));
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/r5ctl");
    QVERIFY(QFile::copy(QStringLiteral(R5_IDLE_CHILD), program));
    m_setup.systemdUser = false;
    m_setup.configHome = dir.filePath(QStringLiteral("config"));
    m_setup.program = program;
    m_setup.arguments = {QStringLiteral("autoswitch")};
    const QString entry = m_setup.configHome + QStringLiteral("/autostart/r5config-autoswitch.desktop");

    QVERIFY(!isAutostartOn(m_setup));
    QString error;
    QVERIFY2(setAutostart(m_setup, true, &error), qPrintable(error));
    QVERIFY(isAutostartOn(m_setup));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines.contains("[Desktop Entry]"));
    QVERIFY(lines.contains("X-systemd-skip=true"));
    const QByteArray exec = "Exec=\"" + folder.toUtf8().replace("\"", "\\\\\"") + "/r5ctl\" autoswitch";
    QVERIFY2(lines.contains(exec), exec.constData());
    QTRY_COMPARE(runningSwitchers(m_setup).size(), 1);

    // On again: no second switcher.
    QVERIFY2(setAutostart(m_setup, true, &error), qPrintable(error));
    QCOMPARE(runningSwitchers(m_setup).size(), 1);

    // A switcher started by hand with other arguments is not ours to stop.
    QProcess other;
    other.start(program, {QStringLiteral("--help")});
    QVERIFY(other.waitForStarted());

    QVERIFY2(setAutostart(m_setup, false, &error), qPrintable(error));
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!isAutostartOn(m_setup));
    QTRY_COMPARE(runningSwitchers(m_setup).size(), 0);
    QCOMPARE(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
    // Off again changes nothing and is no error.
    QVERIFY2(setAutostart(m_setup, false, &error), qPrintable(error));
}

void TestFocusAutostart::systemdUnit_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("calls");
    QTest::addColumn<bool>("ok");
    QTest::newRow("on") << true << 0 << "--user enable --now r5config-autoswitch.service" << true;
    QTest::newRow("off") << false << 0 << "--user disable --now r5config-autoswitch.service" << true;
    QTest::newRow("unit not installed") << true << 1 << "--user enable --now r5config-autoswitch.service" << false;
}

void TestFocusAutostart::systemdUnit()
{
    QFETCH(bool, on);
    QFETCH(int, exitCode);
    QFETCH(QString, calls);
    QFETCH(bool, ok);
    // A systemctl that records its arguments and answers as the real one does.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("calls"));
    const QString tool = dir.filePath(QStringLiteral("systemctl"));
    QFile script(tool);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n"
                                "case \"$2\" in is-enabled) [ -s '%1.on' ] && { echo enabled; exit 0; }; echo disabled; exit 1;; esac\n"
                                "[ %2 -ne 0 ] && { echo 'Failed to enable unit: Unit file r5config-autoswitch.service does not exist.' >&2; exit %2; }\n"
                                "case \"$2\" in enable) echo 1 > '%1.on';; disable) rm -f '%1.on';; esac\n")
                     .arg(log).arg(exitCode).toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    m_setup.systemdUser = true;
    m_setup.systemctl = tool;
    m_setup.configHome = dir.filePath(QStringLiteral("config"));

    QString error;
    QCOMPARE(setAutostart(m_setup, on, &error), ok);
    QFile recorded(log);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(recorded.readAll()).trimmed(), calls);
    if (!ok)
        QVERIFY2(error.contains(QLatin1String("does not exist")), qPrintable(error));
    QCOMPARE(isAutostartOn(m_setup), on && ok);
    // Nothing of the XDG way is written under systemd.
    QVERIFY(!QFile::exists(m_setup.configHome));
}

void TestFocusAutostart::switcherProgram_data()
{
    QTest::addColumn<bool>("onPath");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("on the search path") << true << false;
    QTest::newRow("on the search path through a linked folder") << true << true;
    QTest::newRow("nowhere") << false << false;
}

// A program with no r5ctl beside it (this test's own folder has none) names the r5ctl
// that would run: the one on $PATH, by its real path, or else the one beside it, whose
// absence then says what is missing. Never a path fixed when the program was built.
void TestFocusAutostart::switcherProgram()
{
    QFETCH(bool, onPath);
    QFETCH(bool, throughLink);
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/r5ctl")));
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("usr/bin"));
    QVERIFY(QDir().mkpath(real));
    QString searched = real;
    if (throughLink) {
        searched = dir.filePath(QStringLiteral("bin"));
        QVERIFY(QFile::link(real, searched));
    }
    if (onPath) {
        QVERIFY(QFile::copy(QStringLiteral(R5_IDLE_CHILD), real + QStringLiteral("/r5ctl")));
        QFile program(real + QStringLiteral("/r5ctl"));
        QVERIFY(program.setPermissions(program.permissions() | QFile::ExeOwner));
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(searched));
    const AutostartSetup setup = autostartSetup();
    qputenv("PATH", oldPath);
    const QString expected = onPath ? QFileInfo(real + QStringLiteral("/r5ctl")).canonicalFilePath()
                                    : QCoreApplication::applicationDirPath() + QStringLiteral("/r5ctl");
    QCOMPARE(setup.program, expected);
    QCOMPARE(setup.arguments, QStringList{QStringLiteral("autoswitch")});
}

void TestFocusAutostart::sessionSwitcher_data()
{
    QTest::addColumn<bool>("systemd");
    QTest::addColumn<QString>("onCalls");
    QTest::addColumn<QString>("offCalls");
    // The unit is enabled for the next login, but not started: the switcher now is the
    // session's own.
    QTest::newRow("systemd") << true << "--user enable r5config-autoswitch.service"
                             << "--user disable --now r5config-autoswitch.service";
    QTest::newRow("autostart entry") << false << QString() << QString();
}

// A window on a simulated keyboard: the switcher it starts now works on that keyboard,
// while the login's unit or entry names no simulator.
void TestFocusAutostart::sessionSwitcher()
{
    QFETCH(bool, systemd);
    QFETCH(QString, onCalls);
    QFETCH(QString, offCalls);
    m_dir = std::make_unique<QTemporaryDir>();
    QTemporaryDir &dir = *m_dir;
    const QString program = dir.filePath(QStringLiteral("r5ctl"));
    QVERIFY(QFile::copy(QStringLiteral(R5_IDLE_CHILD), program));
    const QString log = dir.filePath(QStringLiteral("calls"));
    const QString tool = dir.filePath(QStringLiteral("systemctl"));
    QFile script(tool);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1'\n"
                                "case \"$2\" in is-enabled) [ -s '%1.on' ] && { echo enabled; exit 0; }; echo disabled; exit 1;; esac\n"
                                "case \"$2\" in enable) echo 1 > '%1.on';; disable) rm -f '%1.on';; esac\n")
                     .arg(log)
                     .toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    m_setup.systemdUser = systemd;
    m_setup.systemctl = tool;
    m_setup.configHome = dir.filePath(QStringLiteral("config"));
    m_setup.program = program;
    m_setup.arguments = {QStringLiteral("autoswitch")};
    m_setup.sessionArguments = {QStringLiteral("--simulate-shared"), QStringLiteral("autoswitch")};
    const QString entry = m_setup.configHome + QStringLiteral("/autostart/r5config-autoswitch.desktop");
    auto calls = [&log] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    };

    QString error;
    QVERIFY2(setAutostart(m_setup, true, &error), qPrintable(error));
    QCOMPARE(calls(), onCalls);
    QVERIFY(isAutostartOn(m_setup));
    QTRY_COMPARE(runningSwitchers(m_setup, m_setup.sessionArguments).size(), 1);
    QCOMPARE(runningSwitchers(m_setup).size(), 0);
    if (systemd) {
        QVERIFY(!QFile::exists(m_setup.configHome));
    } else {
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QVERIFY2(lines.contains("Exec=" + program.toUtf8() + " autoswitch"), qPrintable(program));
    }
    // On again: no second switcher.
    QVERIFY2(setAutostart(m_setup, true, &error), qPrintable(error));
    QCOMPARE(runningSwitchers(m_setup, m_setup.sessionArguments).size(), 1);

    QFile::remove(log);
    QVERIFY2(setAutostart(m_setup, false, &error), qPrintable(error));
    QCOMPARE(calls(), offCalls);
    QVERIFY(!isAutostartOn(m_setup));
    QTRY_COMPARE(runningSwitchers(m_setup, m_setup.sessionArguments).size(), 0);
    QVERIFY(!QFile::exists(entry));
}

QTEST_GUILESS_MAIN(TestFocusAutostart)
#include "tst_focus_autostart.moc"
