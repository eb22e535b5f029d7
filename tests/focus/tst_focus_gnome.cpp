// The GNOME source on a private session bus (run under dbus-run-session). GNOME Shell itself
// does not run here, so a second connection of this test plays the extension's part of the
// D-Bus contract that focus/gnome/*/extension.js implements: like GNOME Shell's own connection
// it owns org.gnome.Shell, and it owns org.r5config.r5config.Focus, answers GetFocus and
// ListWindows, and signals Activated. The shipped extensions themselves run in gjs, in
// gnome_shell_standin.js, which plays the shell around them.
#include "focus/bus_names.h"
#include "focus/focus_source.h"
#include "report_cases.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace focus;

namespace {

const QString kService = QStringLiteral("org.r5config.r5config.Focus");
const QString kPath = QStringLiteral("/org/r5config/r5config/Focus");
const QString kShell = QStringLiteral("org.gnome.Shell");

QString windowJson(const QString &id, const QString &wmClass, qint64 pid)
{
    return QStringLiteral(R"({"id":"%1","wmClass":"%2","instance":"%3","appId":"","title":"t %2","pid":%4})")
        .arg(id, wmClass, wmClass.toLower())
        .arg(pid);
}

} // namespace

class StandInExtension : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.r5config.r5config.Focus")
public:
    QString focus;
    QString windows = QStringLiteral("[]");
    QAtomicInt calls;
public slots:
    Q_SCRIPTABLE QString GetFocus() { calls.ref(); return focus; }
    Q_SCRIPTABLE QString ListWindows() { calls.ref(); return windows; }
};

class TestFocusGnome : public QObject {
    Q_OBJECT
private slots:
    void followsTheExtension();
    void oddReports();
    void refusesOtherOwners_data();
    void refusesOtherOwners();
    void shippedExtension_data();
    void shippedExtension();
};

void TestFocusGnome::followsTheExtension()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run this test under dbus-run-session");
    std::unique_ptr<FocusSource> source = makeFocusSource(SourceKind::Gnome);
    QSignalSpy activated(source.get(), &FocusSource::activated);
    QSignalSpy notices(source.get(), &FocusSource::notice);
    QString error;
    QVERIFY2(source->start(&error), qPrintable(error));
    // Not enabled yet: the user is told how, once.
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.first().first().toString().contains(QLatin1String("gnome-extensions enable")));

    // The extension appears (the user enabled it): the window in front is asked for.
    QDBusConnection ext = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("extension"));
    // In a thread of its own, as if in GNOME Shell: openWindows() waits for its answer.
    QThread shell;
    StandInExtension extension;
    extension.focus = windowJson(QStringLiteral("1"), QStringLiteral("AppOne"), QCoreApplication::applicationPid());
    extension.windows = QLatin1Char('[') + extension.focus + QLatin1Char(',')
        + windowJson(QStringLiteral("2"), QStringLiteral("AppTwo"), 0) + QLatin1Char(']');
    extension.moveToThread(&shell);
    shell.start();
    QVERIFY(ext.registerService(kShell));
    QVERIFY(ext.registerObject(kPath, &extension, QDBusConnection::ExportScriptableSlots));
    QVERIFY(ext.registerService(kService));
    QTRY_COMPARE(activated.size(), 1);
    WindowInfo w = activated.takeFirst().first().value<WindowInfo>();
    QCOMPARE(w.wmClass, QStringLiteral("AppOne"));
    QCOMPARE(w.instance, QStringLiteral("appone"));
    QCOMPARE(w.pid, QCoreApplication::applicationPid());
    QCOMPARE(w.exe, QStringLiteral("focus_gnome")); // from /proc, this test's own program

    // Focus changes arrive as signals; the same window again is not repeated.
    auto signal = [&](const QString &json) {
        QDBusMessage m = QDBusMessage::createSignal(kPath, QStringLiteral("org.r5config.r5config.Focus"), QStringLiteral("Activated"));
        m << json;
        QVERIFY(ext.send(m));
    };
    signal(windowJson(QStringLiteral("2"), QStringLiteral("AppTwo"), 0));
    signal(windowJson(QStringLiteral("2"), QStringLiteral("AppTwo"), 0));
    signal(QStringLiteral("not json"));
    signal(windowJson(QStringLiteral("3"), QStringLiteral("game.exe"), 0));
    QTRY_COMPARE(activated.size(), 2);
    QCOMPARE(activated.at(0).first().value<WindowInfo>().wmClass, QStringLiteral("AppTwo"));
    w = activated.at(1).first().value<WindowInfo>();
    QCOMPARE(w.exe, QStringLiteral("game.exe")); // a Wine window's class names its program
    QCOMPARE(w.pid, 0);

    // A signal of the same name from someone else is not the extension's.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
    QDBusMessage fake = QDBusMessage::createSignal(kPath, QStringLiteral("org.r5config.r5config.Focus"), QStringLiteral("Activated"));
    fake << windowJson(QStringLiteral("9"), QStringLiteral("Fake"), 0);
    QVERIFY(other.send(fake));
    signal(windowJson(QStringLiteral("4"), QStringLiteral("AppOne"), 0));
    QTRY_COMPARE(activated.size(), 3);
    QCOMPARE(activated.at(2).first().value<WindowInfo>().wmClass, QStringLiteral("AppOne"));

    const QList<WindowInfo> open = source->openWindows();
    QCOMPARE(open.size(), 2);
    QCOMPARE(open.at(1).wmClass, QStringLiteral("AppTwo"));

    // Disabled again: said once.
    QVERIFY(ext.unregisterService(kService));
    QTRY_COMPARE(notices.size(), 2);
    QVERIFY2(notices.last().first().toString().contains(QLatin1String("stopped reporting")),
             qPrintable(notices.last().first().toString()));
    ext.unregisterService(kShell);
    ext.unregisterObject(kPath);
    shell.quit();
    shell.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("extension"));
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

// Process ids and names the extension could send that no process or file could have.
void TestFocusGnome::oddReports()
{
    QDBusConnection ext = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("odd"));
    QThread shell;
    StandInExtension extension;
    const QList<ReportCase> cases = reportCases();
    QStringList windows;
    for (const ReportCase &c : cases)
        windows << QStringLiteral(R"({"id":"1","wmClass":"%1","instance":"%1","appId":"%1","title":"t","pid":%2})")
                       .arg(c.wmClass, c.pid);
    extension.windows = QLatin1Char('[') + windows.join(QLatin1Char(',')) + QLatin1Char(']');
    extension.moveToThread(&shell);
    shell.start();
    QVERIFY(ext.registerService(kShell));
    QVERIFY(ext.registerObject(kPath, &extension, QDBusConnection::ExportScriptableSlots));
    QVERIFY(ext.registerService(kService));
    std::unique_ptr<FocusSource> source = makeFocusSource(SourceKind::Gnome);
    const QList<WindowInfo> open = source->openWindows();
    ext.unregisterService(kService);
    ext.unregisterService(kShell);
    ext.unregisterObject(kPath);
    shell.quit();
    shell.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("odd"));

    QCOMPARE(open.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const WindowInfo &w = open.at(i);
        const ReportCase &c = cases.at(i);
        QVERIFY2(w.pid == c.wantPid, c.what);
        QVERIFY2(w.wmClass == c.wantClass && w.instance == c.wantClass && w.appId == c.wantClass, c.what);
    }
}

// Any client may take the extension's name while the extension does not hold it: only
// GNOME Shell's own connection is listened to and asked.
void TestFocusGnome::refusesOtherOwners_data()
{
    QTest::addColumn<bool>("shellRuns");
    QTest::newRow("no GNOME Shell on the bus") << false;
    QTest::newRow("GNOME Shell is another connection") << true;
}

void TestFocusGnome::refusesOtherOwners()
{
    QFETCH(bool, shellRuns);
    QDBusConnection shellBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("shell"));
    QDBusConnection otherBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("poser"));
    auto leave = qScopeGuard([] { // their names go with them, whatever this test did
        QDBusConnection::disconnectFromBus(QStringLiteral("shell"));
        QDBusConnection::disconnectFromBus(QStringLiteral("poser"));
    });
    QThread thread;
    StandInExtension real;
    StandInExtension poser;
    real.focus = windowJson(QStringLiteral("1"), QStringLiteral("AppOne"), 0);
    poser.focus = windowJson(QStringLiteral("6"), QStringLiteral("Forged"), 0);
    poser.windows = QLatin1Char('[') + poser.focus + QLatin1Char(']');
    real.moveToThread(&thread);
    poser.moveToThread(&thread);
    thread.start();
    auto stopThread = qScopeGuard([&thread] {
        thread.quit();
        thread.wait();
    });
    if (shellRuns)
        QVERIFY(shellBus.registerService(kShell));

    std::unique_ptr<FocusSource> source = makeFocusSource(SourceKind::Gnome);
    QSignalSpy activated(source.get(), &FocusSource::activated);
    QSignalSpy notices(source.get(), &FocusSource::notice);
    QString error;
    QVERIFY2(source->start(&error), qPrintable(error));
    QCOMPARE(notices.size(), 1); // waiting for the extension

    QVERIFY(otherBus.registerObject(kPath, &poser, QDBusConnection::ExportScriptableSlots));
    QVERIFY(otherBus.registerService(kService));
    QDBusMessage forged = QDBusMessage::createSignal(kPath, kService, QStringLiteral("Activated"));
    forged << poser.focus;
    QVERIFY(otherBus.send(forged));
    QVERIFY(source->openWindows().isEmpty());
    // The user is told why nothing is followed.
    QTRY_COMPARE(notices.size(), 2);
    QVERIFY2(notices.last().first().toString().contains(QLatin1String("other than GNOME Shell")),
             qPrintable(notices.last().first().toString()));

    // The poser leaves and the shell's extension comes: the first report is the shell's.
    QVERIFY(otherBus.unregisterService(kService));
    if (!shellRuns)
        QVERIFY(shellBus.registerService(kShell));
    QVERIFY(shellBus.registerObject(kPath, &real, QDBusConnection::ExportScriptableSlots));
    QVERIFY(shellBus.registerService(kService));
    QTRY_COMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().value<WindowInfo>().wmClass, QStringLiteral("AppOne"));
    QCOMPARE(poser.calls.loadAcquire(), 0);

    shellBus.unregisterService(kService);
    shellBus.unregisterService(kShell);
    shellBus.unregisterObject(kPath);
    otherBus.unregisterObject(kPath);
}

// The extensions as shipped: GNOME 45 and later load only ES modules, 42 to 44 only the
// legacy kind, each picked by its metadata; run in gjs, each keeps the contract above.
void TestFocusGnome::shippedExtension_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QStringList>("versions");
    QTest::newRow("GNOME 45 and later") << "focus/gnome/45" << QString::fromLatin1(kGnomeExtensionUuid)
                                        << QStringList{"45", "46", "47"};
    QTest::newRow("GNOME 42 to 44") << "focus/gnome/42" << QString::fromLatin1(kGnomeLegacyExtensionUuid)
                                    << QStringList{"42", "43", "44"};
}

void TestFocusGnome::shippedExtension()
{
    QFETCH(QString, folder);
    QFETCH(QString, uuid);
    QFETCH(QStringList, versions);
    const QString dir = QStringLiteral(R5_SOURCE_DIR "/") + folder;
    QFile metadataFile(dir + QStringLiteral("/metadata.json"));
    QVERIFY2(metadataFile.open(QIODevice::ReadOnly), qPrintable(metadataFile.errorString()));
    QJsonParseError parseError;
    const QJsonObject metadata = QJsonDocument::fromJson(metadataFile.readAll(), &parseError).object();
    QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));
    QCOMPARE(metadata.value(QLatin1String("uuid")).toString(), uuid);
    QStringList shellVersions;
    for (const QJsonValue &v : metadata.value(QLatin1String("shell-version")).toArray())
        shellVersions << v.toString();
    QCOMPARE(shellVersions, versions);
    QVERIFY(!metadata.value(QLatin1String("name")).toString().isEmpty());
    QVERIFY(!metadata.value(QLatin1String("description")).toString().isEmpty());

    const QString gjs = QStandardPaths::findExecutable(QStringLiteral("gjs"));
    if (gjs.isEmpty())
        QSKIP("gjs is not installed");
    std::unique_ptr<FocusSource> source = makeFocusSource(SourceKind::Gnome);
    QSignalSpy activated(source.get(), &FocusSource::activated);
    QSignalSpy notices(source.get(), &FocusSource::notice);
    QString error;
    QVERIFY2(source->start(&error), qPrintable(error));

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QProcess shell;
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shell.start(gjs, {QStringLiteral("-m"), QStringLiteral(R5_STANDIN_SHELL), dir, tmp.path()});
    QVERIFY(shell.waitForStarted());
    auto stop = qScopeGuard([&shell] {
        shell.write("quit\n");
        shell.closeWriteChannel();
        if (!shell.waitForFinished(10000))
            shell.kill();
    });
    // The window in front when the extension appears, then each focus change.
    QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 1, 20000);
    WindowInfo w = activated.takeFirst().first().value<WindowInfo>();
    QCOMPARE(w.wmClass, QStringLiteral("AppOne"));
    QCOMPARE(w.instance, QStringLiteral("appone"));
    QCOMPARE(w.title, QStringLiteral("window one"));
    shell.write("focus 2\n");
    QTRY_COMPARE(activated.size(), 1);
    w = activated.takeFirst().first().value<WindowInfo>();
    QCOMPARE(w.wmClass, QStringLiteral("AppTwo"));
    QCOMPARE(w.pid, 0); // the shell's -1 for no process

    // The open windows, the panel (not in the task bar) left out.
    const QList<WindowInfo> open = source->openWindows();
    QStringList classes;
    for (const WindowInfo &o : open)
        classes << o.wmClass;
    QCOMPARE(classes, (QStringList{QStringLiteral("AppOne"), QStringLiteral("AppTwo")}));

    // Disabled: the name is given up, and the user told once.
    const qsizetype told = notices.size();
    shell.write("disable\n");
    QTRY_COMPARE(notices.size(), told + 1);
    QVERIFY(notices.last().first().toString().contains(QLatin1String("stopped reporting")));
    stop.dismiss();
    shell.write("quit\n");
    shell.closeWriteChannel();
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
    QCOMPARE(shell.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestFocusGnome)
#include "tst_focus_gnome.moc"
