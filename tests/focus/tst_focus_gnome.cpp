// The GNOME source on a private session bus (run under dbus-run-session). GNOME Shell itself
// does not run here, so a second connection of this test plays the extension's part of the
// D-Bus contract that focus/gnome/extension.js implements: it owns org.r5config.r5config.Focus,
// answers GetFocus and ListWindows, and signals Activated.
#include "focus/focus_source.h"
#include "report_cases.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace focus;

namespace {

const QString kService = QStringLiteral("org.r5config.r5config.Focus");
const QString kPath = QStringLiteral("/org/r5config/r5config/Focus");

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
public slots:
    Q_SCRIPTABLE QString GetFocus() { return focus; }
    Q_SCRIPTABLE QString ListWindows() { return windows; }
};

class TestFocusGnome : public QObject {
    Q_OBJECT
private slots:
    void followsTheExtension();
    void oddReports();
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
    QVERIFY(notices.last().first().toString().contains(QLatin1String("stopped reporting")));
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
    QVERIFY(ext.registerObject(kPath, &extension, QDBusConnection::ExportScriptableSlots));
    QVERIFY(ext.registerService(kService));
    std::unique_ptr<FocusSource> source = makeFocusSource(SourceKind::Gnome);
    const QList<WindowInfo> open = source->openWindows();
    ext.unregisterService(kService);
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

QTEST_GUILESS_MAIN(TestFocusGnome)
#include "tst_focus_gnome.moc"
