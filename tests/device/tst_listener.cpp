// The listener for lighting changes the keyboard reports by itself.
#include "device/device_owner.h"
#include "sim_link.h"

#include <QtTest>

#include <mutex>

Q_DECLARE_METATYPE(std::vector<uint8_t>)

namespace {

class RecordingOwner : public DeviceOwner {
public:
    void deviceLightingEvent(const QVariantList &ledType) override
    {
        // A list of its own, made and handed over under the lock: sharing the listener's
        // would leave its release on the listener's thread unordered with the reader's.
        std::lock_guard<std::mutex> lock(m);
        QVariantList own;
        for (const QVariant &v : ledType)
            own.append(v.toInt());
        events.append(QVariant(own));
    }
    QVariantList take()
    {
        std::lock_guard<std::mutex> lock(m);
        QVariantList out = events;
        events.clear();
        return out;
    }
    std::mutex m;
    QVariantList events;
};

bool waitFor(const std::function<bool()> &condition, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace

class TestListener : public QObject {
    Q_OBJECT
private slots:
    void eventDeliversSevenValues();
    void unplugSaysDeviceRemovedOnce();
    void restartReturnsAtOnceAndNeverOverlaps();
    void noKeyboardEndsAtOnceSilently();
    void stopWaitsAtMostOneReadTimeout();
    void eachReadWaitsHalfASecond();
    void reportsOfOtherLengthsAreDropped_data();
    void reportsOfOtherLengthsAreDropped();
};

void TestListener::eventDeliversSevenValues()
{
    SimLink link;
    RecordingOwner owner;
    link.hid->owner = &owner;
    link.hid->swichCurDevice(0);
    link.kb->emitLightingEvent({0x05, 40, 3, 1, 2, 0x21, 0x42});
    QVERIFY(waitFor([&] {
        std::lock_guard<std::mutex> lock(owner.m);
        return !owner.events.isEmpty();
    }));
    link.kb->emitLightingEvent({0x05, 40, 3, 1, 2, 0x21, 0x42});
    QVERIFY(waitFor([&] {
        std::lock_guard<std::mutex> lock(owner.m);
        return owner.events.size() == 2;
    }));
    const QVariantList events = owner.take();
    const QVariantList expected{5, 40, 3, 1, 2, 0x21, 0x42};
    QCOMPARE(events.at(0).toList(), expected);
    QCOMPARE(events.at(1).toList(), expected);
    link.hid->stopListener();
}

void TestListener::unplugSaysDeviceRemovedOnce()
{
    SimLink link;
    DebugCapture debug;
    link.hid->swichCurDevice(0);
    QVERIFY(link.hid->isListening());
    link.kb->unplug();
    QVERIFY(waitFor([&] { return !link.hid->isListening(); }));
    QVERIFY(waitFor([&] { return !link.hid->isListenerRunning(); }));
    QCOMPARE(debug.count(QStringLiteral("Device removed")), 1);
    QVERIFY(link.hid->deviceList().at(0).eventPath.isEmpty());
    QElapsedTimer clock;
    clock.start();
    link.hid->stopListener(); // nothing left to wait for
    QVERIFY(clock.elapsed() < 100);
    QCOMPARE(debug.count(QStringLiteral("Device removed")), 1);
}

void TestListener::restartReturnsAtOnceAndNeverOverlaps()
{
    // The window restarts the listener at every hot-plug, on its own thread: it must not
    // wait there for the old one's read to time out.
    SimLink link;
    RecordingOwner owner;
    link.hid->owner = &owner;
    link.hid->swichCurDevice(0);
    QVERIFY(link.hid->isListenerRunning());
    QVERIFY(waitFor([&] { return link.kb->lastRead(SimKeyboard::Interface::Event).count >= 1; }));
    QCOMPARE(link.hid->listenersEnded(), 0);
    link.hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    link.hid->swichCurDevice(0);
    link.hid->swichCurDevice(0);
    // Returned while the first one still waits in its read.
    QCOMPARE(link.hid->listenersEnded(), 0);
    QVERIFY(link.hid->isListenerRunning());
    QVERIFY(link.hid->isListening());
    // Each starts once the one before has ended: never two readers of one report.
    QVERIFY(waitFor([&] { return link.hid->listenersEnded() == 2; }));
    link.kb->emitLightingEvent({0x03, 20, 1, 0, 4, 0x11, 0x22});
    QVERIFY(waitFor([&] {
        std::lock_guard<std::mutex> lock(owner.m);
        return !owner.events.isEmpty();
    }));
    QTest::qWait(100);
    QCOMPARE(owner.take().size(), 1);
    QVERIFY(link.hid->isListenerRunning());
    QVERIFY(link.hid->isListening());
    link.hid->stopListener();
    QVERIFY(!link.hid->isListenerRunning());
    QCOMPARE(link.hid->listenersEnded(), 3);
}

void TestListener::noKeyboardEndsAtOnceSilently()
{
    SimLink link(false);
    DebugCapture debug;
    link.hid->swichCurDevice(0);
    QVERIFY(waitFor([&] { return !link.hid->isListenerRunning(); }, 1000));
    QVERIFY(debug.lines().isEmpty());
}

void TestListener::stopWaitsAtMostOneReadTimeout()
{
    SimLink link;
    link.hid->swichCurDevice(0);
    QTest::qWait(50);
    QElapsedTimer clock;
    clock.start();
    link.hid->stopListener();
    QVERIFY(!link.hid->isListenerRunning());
    QVERIFY2(clock.elapsed() < 500 + 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestListener::eachReadWaitsHalfASecond()
{
    SimLink link;
    link.hid->swichCurDevice(0);
    QVERIFY(waitFor([&] { return link.kb->lastRead(SimKeyboard::Interface::Event).count >= 1; }));
    const SimKeyboard::ReadRequest read = link.kb->lastRead(SimKeyboard::Interface::Event);
    QCOMPARE(read.timeoutMs, 500);
    QVERIFY(read.length > 12); // room to see that a report is longer than an event
    link.hid->stopListener();
}

void TestListener::reportsOfOtherLengthsAreDropped_data()
{
    QTest::addColumn<std::vector<uint8_t>>("report");
    const std::vector<uint8_t> event{0x08, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 0};
    const std::vector<uint8_t> numbered{0x01, 0x08, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 0};
    QTest::newRow("11 bytes") << std::vector<uint8_t>(event.begin(), event.end() - 1);
    QTest::newRow("13 bytes") << std::vector<uint8_t>(13, 9);
    QTest::newRow("event under report id 1") << numbered;
    QTest::newRow("64 bytes") << std::vector<uint8_t>(64, 9);
    QTest::newRow("empty") << std::vector<uint8_t>{};
}

void TestListener::reportsOfOtherLengthsAreDropped()
{
    QFETCH(std::vector<uint8_t>, report);
    SimLink link;
    RecordingOwner owner;
    link.hid->owner = &owner;
    link.hid->swichCurDevice(0);
    DebugCapture debug;
    link.kb->emitEventReport(report);
    // A real event behind it shows that the listener read past the odd one.
    link.kb->emitLightingEvent({0x03, 20, 1, 0, 4, 0x11, 0x22});
    QVERIFY(waitFor([&] {
        std::lock_guard<std::mutex> lock(owner.m);
        return !owner.events.isEmpty();
    }));
    link.hid->stopListener();
    const QVariantList events = owner.take();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).toList(), (QVariantList{3, 20, 1, 0, 4, 0x11, 0x22}));
    QVERIFY(debug.lines().isEmpty());
}

QTEST_GUILESS_MAIN(TestListener)
#include "tst_listener.moc"
