// logind as an away source, against a stand-in speaking org.freedesktop.login1 on a private
// system bus of its own (dbus-daemon with a configuration written here): the session's lock
// by its signals and LockedHint, found by XDG_SESSION_ID or as the user's Display, and sleep
// with a delay inhibitor that is held until the away profile was sent, released at once
// then, released anyway when sending hangs, and taken again after waking up.
#include "focus/auto_switcher.h"
#include "focus/away_logind.h"
#include "focus/away_state.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace focus;

namespace {

// A system bus for the test alone: anyone may own names and talk.
const char kBusConfig[] =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>system</type>\n"
    "  <listen>unix:path=@SOCKET@</listen>\n"
    "  <auth>EXTERNAL</auth>\n"
    "  <policy context=\"default\">\n"
    "    <allow user=\"*\"/>\n"
    "    <allow own=\"*\"/>\n"
    "    <allow send_type=\"method_call\"/>\n"
    "    <allow send_type=\"signal\"/>\n"
    "    <allow send_requested_reply=\"true\" send_type=\"method_return\"/>\n"
    "    <allow send_requested_reply=\"true\" send_type=\"error\"/>\n"
    "    <allow receive_type=\"method_call\"/>\n"
    "    <allow receive_type=\"method_return\"/>\n"
    "    <allow receive_type=\"error\"/>\n"
    "    <allow receive_type=\"signal\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

// What logind says the computer waits for: "sleep" while a delay inhibitor is held.
QString delayInhibited()
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m.setArguments({QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("DelayInhibited")});
    const QDBusMessage reply = QDBusConnection::systemBus().call(m, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QStringLiteral("<%1>").arg(reply.errorMessage());
    return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

class RecordingTarget : public ProfileTarget {
public:
    std::optional<int> current;
    QStringList requests; // "N while DELAY"
    std::function<void()> during;
    int forgotten = 0;
    std::optional<int> currentProfile() override { return current; }
    void forgetProfile() override { ++forgotten; }
    bool switchTo(int profile) override
    {
        requests << QStringLiteral("%1 while %2").arg(profile).arg(delayInhibited());
        if (during)
            during();
        current = profile;
        return true;
    }
};

class NoFocus : public FocusSource {
public:
    bool start(QString *) override { return true; }
};

} // namespace

class TestFocusLogind : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void lockFollowsTheSession_data();
    void lockFollowsTheSession();
    void lockedAtStart();
    void sleepWaitsForTheAwayProfile();
    void sleepIsNotHeldUpByAHangingKeyboard();
    void wakingUpAppliesTheRuleOfTheWindowInFront();
    void logindRestarted();
    void withoutLogind();

private:
    void startStandin();
    void standin(const QByteArray &line);
    QStringList events() const { return m_events; }
    void follow(AwaySource &source);

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_standin;
    QString m_standinOut;
    QStringList m_events;
};

void TestFocusLogind::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString socket = m_dir.filePath(QStringLiteral("system_bus_socket"));
    const QString config = m_dir.filePath(QStringLiteral("system.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kBusConfig).replace("@SOCKET@", QFile::encodeName(socket)));
    file.close();
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address")});
    QVERIFY2(m_bus.waitForStarted(), "dbus-daemon is not installed");
    QVERIFY(m_bus.waitForReadyRead(10000));
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // Before the first use of the system bus in this process, which reads it once.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    QVERIFY(QDBusConnection::systemBus().isConnected());
}

void TestFocusLogind::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished();
}

void TestFocusLogind::init()
{
    qputenv("XDG_SESSION_ID", "c1");
    m_events.clear();
    startStandin();
}

void TestFocusLogind::cleanup()
{
    m_standin.closeWriteChannel();
    if (!m_standin.waitForFinished(5000))
        m_standin.kill();
    m_standin.waitForFinished();
}

void TestFocusLogind::startStandin()
{
    m_standinOut.clear();
    m_standin.disconnect();
    connect(&m_standin, &QProcess::readyReadStandardOutput, this,
            [this] { m_standinOut += QString::fromUtf8(m_standin.readAllStandardOutput()); });
    m_standin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_standin.start(QStringLiteral(R5_LOGIND_STANDIN), {});
    QVERIFY(m_standin.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(m_standinOut.contains(QLatin1String("ready\n")), 10000);
}

void TestFocusLogind::standin(const QByteArray &line)
{
    const QString done = QStringLiteral("did %1\n").arg(QString::fromUtf8(line));
    const int before = int(m_standinOut.count(done));
    m_standin.write(line + '\n');
    QTRY_VERIFY(m_standinOut.count(done) > before);
}

void TestFocusLogind::follow(AwaySource &source)
{
    connect(&source, &AwaySource::away, this, [this](AwayCause c) { m_events << QStringLiteral("away ") + awayCauseText(c, true); });
    connect(&source, &AwaySource::back, this, [this](AwayCause c) { m_events << QStringLiteral("back ") + awayCauseText(c, false); });
}

void TestFocusLogind::lockFollowsTheSession_data()
{
    QTest::addColumn<QByteArray>("sessionId"); // XDG_SESSION_ID; empty: a user service, in no session
    QTest::addColumn<QByteArrayList>("steps");
    QTest::addColumn<int>("changes"); // lock, unlock, lock, ...

    const QByteArrayList signalsOnly{"lock", "unlock", "lock", "unlock"};
    QTest::newRow("the session's signals") << QByteArray("c1") << signalsOnly << 4;
    QTest::newRow("LockedHint") << QByteArray("c1") << QByteArrayList{"hint 1", "hint 0"} << 2;
    QTest::newRow("a signal and the hint for the same lock count once")
        << QByteArray("c1") << QByteArrayList{"lock", "hint 1", "unlock", "hint 0"} << 2;
    QTest::newRow("a user service: the user's graphical session") << QByteArray() << signalsOnly << 4;
    QTest::newRow("a user service, LockedHint") << QByteArray() << QByteArrayList{"hint 1", "hint 0"} << 2;
}

void TestFocusLogind::lockFollowsTheSession()
{
    QFETCH(QByteArray, sessionId);
    QFETCH(QByteArrayList, steps);
    QFETCH(int, changes);
    if (sessionId.isEmpty())
        qunsetenv("XDG_SESSION_ID");
    else
        qputenv("XDG_SESSION_ID", sessionId);
    LogindSource source;
    follow(source);
    QString error;
    QVERIFY2(source.start(&error), qPrintable(error));
    QCOMPARE(source.name(), QStringLiteral("logind's session lock and sleep"));
    QStringList expected;
    for (const QByteArray &step : steps)
        standin(step);
    for (int i = 0; i < changes; ++i)
        expected << (i % 2 ? QStringLiteral("back the session unlocked") : QStringLiteral("away the session locked"));
    QTRY_COMPARE(events(), expected);
}

void TestFocusLogind::lockedAtStart()
{
    standin("hint 1");
    LogindSource source;
    follow(source);
    // Settled once the lock was told: a start after a killed switcher decides by that.
    connect(&source, &AwaySource::settled, this, [this] { m_events << QStringLiteral("settled"); });
    QVERIFY(source.start(nullptr));
    QTRY_COMPARE(events(), (QStringList{QStringLiteral("away the session locked"), QStringLiteral("settled")}));
    standin("hint 0");
    QTRY_COMPARE(events().size(), 3);
}

void TestFocusLogind::sleepWaitsForTheAwayProfile()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QFile file(rules);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("away = 10\n");
    file.close();
    NoFocus focusSource;
    RecordingTarget target;
    target.current = 3;
    AutoSwitcher switcher(&focusSource, &target, rules, nullptr);
    QVERIFY(switcher.start());
    AwayState state;
    LogindSource source;
    state.watch(&source);
    follow(source);
    switcher.followAway(&state);
    QVERIFY(source.start(nullptr));
    QTRY_VERIFY(m_standinOut.contains(QLatin1String("inhibit sleep delay\n")));
    QTRY_VERIFY(source.holdsSleepDelay());

    standin("sleep");
    // The away profile went out while the computer still waited, and then it no longer did.
    QTRY_COMPARE(target.requests, QStringList{QStringLiteral("10 while sleep")});
    QTRY_VERIFY(m_standinOut.contains(QLatin1String("released\n")));
    QCOMPARE(delayInhibited(), QString());
    QVERIFY(!source.holdsSleepDelay());

    standin("wake");
    QTRY_COMPARE(target.requests, (QStringList{QStringLiteral("10 while sleep"), QStringLiteral("3 while ")}));
    QCOMPARE(events(), (QStringList{QStringLiteral("away the computer is going to sleep"),
                                    QStringLiteral("back the computer woke up")}));
    // Taken again for the next time.
    QTRY_COMPARE(m_standinOut.count(QLatin1String("inhibit sleep delay\n")), 2);
    QTRY_COMPARE(delayInhibited(), QStringLiteral("sleep"));
}

void TestFocusLogind::sleepIsNotHeldUpByAHangingKeyboard()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QFile file(rules);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("away = 10\n");
    file.close();
    NoFocus focusSource;
    RecordingTarget target;
    target.current = 3;
    // A keyboard that does not answer: the switch hangs until the computer no longer waits
    // (ten seconds at most, so a fault ends the test rather than hanging it).
    bool releasedWhileHanging = false;
    target.during = [&releasedWhileHanging] {
        QElapsedTimer t;
        t.start();
        while (!releasedWhileHanging && t.elapsed() < 10000) {
            releasedWhileHanging = delayInhibited().isEmpty();
            QThread::msleep(20);
        }
    };
    AutoSwitcher switcher(&focusSource, &target, rules, nullptr);
    QVERIFY(switcher.start());
    AwayState state;
    LogindSource source;
    state.watch(&source);
    switcher.followAway(&state);
    QVERIFY(source.start(nullptr));
    QTRY_VERIFY(source.holdsSleepDelay());
    standin("sleep");
    QTRY_COMPARE(target.requests.size(), 1);
    QVERIFY(releasedWhileHanging);
    QVERIFY(!source.holdsSleepDelay());
}

// Without an away profile too: the keyboard may come back from a sleep on another profile
// (reset, or switched by hand), and the rule of the window in front applies again.
void TestFocusLogind::wakingUpAppliesTheRuleOfTheWindowInFront()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QFile file(rules);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("game = 4\n");
    file.close();
    NoFocus focusSource;
    RecordingTarget target;
    target.current = 1;
    AutoSwitcher switcher(&focusSource, &target, rules, nullptr);
    QVERIFY(switcher.start());
    AwayState state;
    LogindSource source;
    state.watch(&source);
    switcher.followAway(&state);
    QVERIFY(source.start(nullptr));
    QTRY_VERIFY(source.holdsSleepDelay());
    WindowInfo game;
    game.wmClass = QStringLiteral("game");
    emit focusSource.activated(game);
    QTRY_COMPARE(target.requests.size(), 1);
    QVERIFY(target.requests.first().startsWith(QLatin1String("4 while")));

    standin("sleep");
    QTRY_VERIFY(m_standinOut.contains(QLatin1String("released\n")));
    QCOMPARE(target.requests.size(), 1); // no away profile: nothing is sent for the sleep
    target.current = 1;                  // the keyboard woke up on its first profile
    standin("wake");
    QTRY_COMPARE(target.requests.size(), 2);
    QVERIFY2(target.requests.at(1).startsWith(QLatin1String("4 while")), qPrintable(target.requests.at(1)));
    QCOMPARE(target.forgotten, 1);
}

void TestFocusLogind::logindRestarted()
{
    LogindSource source;
    follow(source);
    QVERIFY(source.start(nullptr));
    QTRY_VERIFY(source.holdsSleepDelay());
    standin("hint 1");
    QTRY_COMPARE(events().size(), 1);
    cleanup();
    QTRY_VERIFY(!source.holdsSleepDelay());
    startStandin(); // a new logind: unlocked, no inhibitors
    QTRY_VERIFY(m_standinOut.contains(QLatin1String("inhibit sleep delay\n")));
    QTRY_VERIFY(source.holdsSleepDelay());
    QTRY_COMPARE(events(), (QStringList{QStringLiteral("away the session locked"), QStringLiteral("back the session unlocked")}));
}

void TestFocusLogind::withoutLogind()
{
    cleanup();
    LogindSource source;
    QString error;
    QTRY_VERIFY(!QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.login1")));
    QVERIFY(!source.start(&error));
    QVERIFY2(error.contains(QLatin1String("does not run")), qPrintable(error));
    startStandin(); // for cleanup()
}

QTEST_GUILESS_MAIN(TestFocusLogind)
#include "tst_focus_logind.moc"
