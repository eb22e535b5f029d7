// The screen lockers' services on the session bus as away sources: org.freedesktop.ScreenSaver
// and org.gnome.ScreenSaver, each played here by a service of the test's own on a private
// session bus (run under dbus-run-session), answering GetActive and sending ActiveChanged.
#include "focus/away_screensaver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QtTest>

#include <memory>
#include <optional>

using namespace focus;

namespace {

// A screen locker: locked or not, on a connection of its own.
class Locker : public QDBusVirtualObject {
public:
    Locker(const QString &service, const QString &path)
        : m_service(service), m_path(path),
          m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("locker-") + service))
    {
    }
    ~Locker() override { vanish(); }

    void appear()
    {
        m_bus.registerVirtualObject(m_path, this);
        QVERIFY(m_bus.registerService(m_service));
    }
    void vanish()
    {
        m_bus.unregisterService(m_service);
        m_bus.unregisterObject(m_path);
    }
    void setActive(bool active, bool signal = true)
    {
        m_active = active;
        if (!signal)
            return;
        QDBusMessage m = QDBusMessage::createSignal(m_path, m_service, QStringLiteral("ActiveChanged"));
        m.setArguments({active});
        m_bus.send(m);
    }

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != m_service || message.member() != QLatin1String("GetActive"))
            return false;
        connection.send(message.createReply(QVariantList{m_active}));
        return true;
    }

private:
    QString m_service, m_path;
    QDBusConnection m_bus;
    bool m_active = false;
};

} // namespace

class TestFocusScreenSaver : public QObject {
    Q_OBJECT
private slots:
    void followsTheLocker_data();
    void followsTheLocker();
};

void TestFocusScreenSaver::followsTheLocker_data()
{
    // steps: "up" the service appears, "down" it goes, "on"/"off" ActiveChanged, "set-on"
    // locked without a signal (seen by GetActive only), "start" the source starts; after a
    // '>', what the source says then (waited for before the next step).
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("steps");

    for (const char *service : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}) {
        const QByteArray s(service);
        QTest::newRow(s + ": locks and unlocks") << QString::fromLatin1(s) << "up start on>away off>back on>away off>back";
        QTest::newRow(s + ": locked at the start") << QString::fromLatin1(s) << "up set-on start>away off>back";
        QTest::newRow(s + ": the same state again is no change") << QString::fromLatin1(s) << "up start on>away on off>back off on>away";
        QTest::newRow(s + ": gone while locked counts as unlocked") << QString::fromLatin1(s) << "up start on>away down>back";
        QTest::newRow(s + ": comes later, locked") << QString::fromLatin1(s) << "start set-on up>away off>back";
    }
}

void TestFocusScreenSaver::followsTheLocker()
{
    QFETCH(QString, service);
    QFETCH(QString, steps);
    const QString path = QLatin1Char('/') + QString(service).replace(QLatin1Char('.'), QLatin1Char('/'));
    Locker locker(service, path);
    std::unique_ptr<ScreenSaverSource> source(service.contains(QLatin1String("gnome")) ? ScreenSaverSource::gnome()
                                                                                         : ScreenSaverSource::freedesktop());
    QCOMPARE(source->name(), service);
    QStringList got, expected;
    connect(source.get(), &AwaySource::away, this, [&got](AwayCause c) {
        QCOMPARE(c, AwayCause::Lock);
        got << QStringLiteral("away");
    });
    connect(source.get(), &AwaySource::back, this, [&got](AwayCause) { got << QStringLiteral("back"); });
    // What it had said when it settled: a start after a killed switcher decides by that.
    std::optional<QStringList> atSettle;
    connect(source.get(), &AwaySource::settled, this, [&] {
        QVERIFY2(!atSettle, "settled twice");
        atSettle = got;
    });
    for (const QString &token : steps.split(QLatin1Char(' '))) {
        const QString step = token.section(QLatin1Char('>'), 0, 0);
        if (step == QLatin1String("up"))
            locker.appear();
        else if (step == QLatin1String("down"))
            locker.vanish();
        else if (step == QLatin1String("on") || step == QLatin1String("off"))
            locker.setActive(step == QLatin1String("on"));
        else if (step == QLatin1String("set-on"))
            locker.setActive(true, false);
        else if (step == QLatin1String("start")) {
            QString error;
            QVERIFY2(source->start(&error), qPrintable(error));
        }
        if (token.contains(QLatin1Char('>')))
            expected << token.section(QLatin1Char('>'), 1);
        // What a step without an event might have said wrongly shows with the next one.
        QTRY_COMPARE(got, expected);
        if (step == QLatin1String("start")) {
            QTRY_VERIFY(atSettle);
            QCOMPARE(*atSettle, expected);
        }
    }
    // A last change said twice or late would show here.
    locker.setActive(false);
    if (expected.last() == QLatin1String("away"))
        expected << QStringLiteral("back");
    QTRY_COMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestFocusScreenSaver)
#include "tst_focus_screensaver.moc"
