// One keyboard, several links: transfers of different links (as of different programs)
// never interleave when they take the keyboard's lock, and the shared simulated keyboard
// (r5sim) serves several processes through the real transport.
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "sim/served_keyboard.h"
#include "sim/shared_backend.h"
#include "sim/sim_backend.h"
#include "store/paths.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::unique_ptr<Hid_Thread> linkTo(std::unique_ptr<HidBackend> backend)
{
    auto hid = std::make_unique<Hid_Thread>(std::move(backend));
    hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    return hid;
}

// Two links hammer one keyboard from two threads: one writes key matrices (data phases
// out), the other reads the palette and the lighting record (data phase in, and a reply).
// Returns the number of wrong answers the reader got.
int hammer(Hid_Thread &writer, Hid_Thread &reader, int rounds)
{
    std::atomic<int> wrong{0};
    std::thread a([&] {
        for (int i = 0; i < rounds; ++i) {
            std::array<uchar, 256> matrix{};
            matrix.fill(uchar(i));
            writer.hid_0CH_SetKeyMatrix_1(matrix.data());
            writer.hid_0DH_SetKeyMatrix_2(matrix.data() + 128);
        }
        writer.waitUntilIdle(10000);
    });
    std::thread b([&] {
        for (int i = 0; i < rounds; ++i) {
            std::array<uchar, 64> palette{};
            if (!reader.hid_B0H_GetSevenColor(palette.data()) || palette[0] != 63 || palette[1] != 0)
                ++wrong;
            std::array<uchar, 7> led{};
            if (!reader.hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6]) || led[1] != 63)
                ++wrong;
        }
    });
    a.join();
    b.join();
    return wrong.load();
}

} // namespace

class TestSharedKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lockedLinksNeverInterleave();
    void sharedKeyboardServesSeveralLinks();
    void sharedKeyboardIsOneKeyboard();
    void plugChangesAreDeviceChanges();
    void deniedKeyboardIsTold();
    void goneServerIsAGoneKeyboard();
    void ownKeyboardServedToOthers();

private:
    QTemporaryDir dir;
    QString folder() const { return dir.filePath(QStringLiteral("kbd")); }
    std::string folderStd() const { return folder().toStdString(); }
    bool control(const std::string &command, std::string *answer = nullptr)
    {
        return SharedSimBackend::control(folderStd(), command, answer);
    }
    QProcess server;
};

void TestSharedKeyboard::ownKeyboardServedToOthers()
{
    // A program's own keyboard (the window's --simulate), on a folder of its own.
    const std::string served = dir.filePath(QStringLiteral("own")).toStdString();
    auto kb = std::make_shared<SimKeyboard>();
    {
        ServedSimKeyboard own(kb, served);
        std::string error;
        QVERIFY2(own.start(&error), error.c_str());
        // The folder is taken: a second program serves nothing there, and is told so.
        ServedSimKeyboard second(std::make_shared<SimKeyboard>(), served);
        bool taken = false;
        QVERIFY(!second.start(&error, &taken));
        QVERIFY(taken);

        SimDeviceOptions options;
        options.lockFile = own.lockFile();
        auto mine = linkTo(std::make_unique<SimHidBackend>(kb, options));
        auto other = linkTo(std::make_unique<SharedSimBackend>(served));
        // What another program sets is the program's own keyboard's.
        other->hid_21H_SetCurrentProfile(4);
        QVERIFY(other->waitUntilIdle(5000));
        QCOMPARE(int(kb->currentProfile()), 4);
        // Both take the one lock: their transfers never interleave.
        QCOMPARE(hammer(*mine, *other, 20), 0);
        QCOMPARE(kb->interruptedDataPhases(), 0);

        // Unplugged here: the others are told (the state file) and find it gone.
        SharedSimMonitor monitor(served);
        QSignalSpy changes(&monitor, &HotplugMonitor::devicesChanged);
        kb->unplug();
        own.publishPlugState();
        QTRY_COMPARE(changes.count(), 1);
        other->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
        QVERIFY(other->deviceList().at(0).commandPath.isEmpty());
        kb->plug();
        own.publishPlugState();
        QTRY_COMPARE(changes.count(), 2);
        other->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
        uchar profile = 0;
        QVERIFY(other->readCurrentProfile(profile));
        QCOMPARE(int(profile), 4);
    }
    // Served no longer once the program ends.
    auto late = linkTo(std::make_unique<SharedSimBackend>(served));
    QVERIFY(late->deviceList().at(0).commandPath.isEmpty());
}

void TestSharedKeyboard::initTestCase()
{
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    // Not the test's own output: a server left behind by a test that died would hold it
    // open and keep the test runner waiting for its end.
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral(R5SIM_PATH), {QStringLiteral("--folder"), folder()});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY(control("stats"));
}

void TestSharedKeyboard::lockedLinksNeverInterleave()
{
    auto kb = std::make_shared<SimKeyboard>();
    SimDeviceOptions options;
    // Without the lock, the reader's requests cut the writer's data phases in two: the
    // check below would see it (and does, as the second half shows).
    options.lockFile = dir.filePath(QStringLiteral("in-process.lock")).toStdString();
    auto writer = linkTo(std::make_unique<SimHidBackend>(kb, options));
    auto reader = linkTo(std::make_unique<SimHidBackend>(kb, options));
    QCOMPARE(hammer(*writer, *reader, 30), 0);
    QCOMPARE(kb->interruptedDataPhases(), 0);
    QCOMPARE(kb->profile(0).keyMatrix[200], uint8_t(29));

    auto loose = std::make_shared<SimKeyboard>();
    auto w2 = linkTo(std::make_unique<SimHidBackend>(loose));
    auto r2 = linkTo(std::make_unique<SimHidBackend>(loose));
    // How soon two threads interleave is up to the scheduler (on one CPU, rarely): a few
    // more rounds until they do.
    for (int tries = 0; tries < 20 && loose->interruptedDataPhases() == 0; ++tries)
        hammer(*w2, *r2, 30);
    QVERIFY2(loose->interruptedDataPhases() > 0, "unlocked links should have interleaved");
}

void TestSharedKeyboard::sharedKeyboardServesSeveralLinks()
{
    auto writer = linkTo(std::make_unique<SharedSimBackend>(folderStd()));
    auto reader = linkTo(std::make_unique<SharedSimBackend>(folderStd()));
    QVERIFY(!writer->deviceList().at(0).commandPath.isEmpty());
    QCOMPARE(hammer(*writer, *reader, 20), 0);
    std::string stats;
    QVERIFY(control("stats", &stats));
    QVERIFY2(QString::fromStdString(stats).contains("interrupted=0\n"), stats.c_str());
}

void TestSharedKeyboard::sharedKeyboardIsOneKeyboard()
{
    // What one link sets, another reads back, as two programs on one keyboard would.
    auto a = linkTo(std::make_unique<SharedSimBackend>(folderStd()));
    auto b = linkTo(std::make_unique<SharedSimBackend>(folderStd()));
    a->hid_21H_SetCurrentProfile(6);
    QVERIFY(a->waitUntilIdle(5000));
    uchar profile = 0;
    QVERIFY(b->readCurrentProfile(profile));
    QCOMPARE(int(profile), 6);
    // The keyboard answers the last request from anyone: a reply that is not this
    // request's answer is refused.
    QVERIFY(control("echo 0x21"));
    QVERIFY(!b->readCurrentProfile(profile));
    QCOMPARE(b->lastError(), TransferError::WrongReply);
    QVERIFY(control("echo 0"));
    ushort version = 0;
    uchar layout = 0;
    QVERIFY(b->readFirmware(version, layout));
    QCOMPARE(version, ushort(0x0102));
    a->hid_21H_SetCurrentProfile(0);
    QVERIFY(a->waitUntilIdle(5000));
}

void TestSharedKeyboard::plugChangesAreDeviceChanges()
{
    SharedSimMonitor monitor(folderStd());
    QVERIFY(monitor.isActive());
    QSignalSpy changes(&monitor, &HotplugMonitor::devicesChanged);
    auto link = linkTo(std::make_unique<SharedSimBackend>(folderStd()));
    QVERIFY(control("unplug"));
    QTRY_COMPARE(changes.count(), 1);
    uchar profile = 0;
    QVERIFY(!link->readCurrentProfile(profile));
    link->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QVERIFY(link->deviceList().at(0).commandPath.isEmpty());
    QVERIFY(control("plug"));
    QTRY_COMPARE(changes.count(), 2);
    link->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QVERIFY(link->readCurrentProfile(profile));
}

void TestSharedKeyboard::deniedKeyboardIsTold()
{
    QVERIFY(control("deny on"));
    auto link = linkTo(std::make_unique<SharedSimBackend>(folderStd()));
    QCOMPARE(link->commandAccessError(), EACCES);
    QVERIFY(!link->deviceList().at(0).commandPath.isEmpty()); // listed, but not usable
    uchar profile = 0;
    QVERIFY(!link->readCurrentProfile(profile));
    QVERIFY(control("deny off"));
    link->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QCOMPARE(link->commandAccessError(), 0);
    QVERIFY(link->readCurrentProfile(profile));
}

void TestSharedKeyboard::goneServerIsAGoneKeyboard()
{
    auto link = linkTo(std::make_unique<SharedSimBackend>(folderStd()));
    QVERIFY(control("quit"));
    QVERIFY(server.waitForFinished(5000));
    QCOMPARE(server.exitCode(), 0);
    uchar profile = 0;
    QVERIFY(!link->readCurrentProfile(profile));
    link->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QVERIFY(link->deviceList().at(0).commandPath.isEmpty());
    // A program that asks for the shared keyboard starts one again.
    QString why;
    QVERIFY2(SharedSimBackend::ensureServer(folderStd(), &why), qPrintable(why));
    link->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QVERIFY(link->readCurrentProfile(profile));
    QVERIFY(control("quit"));
}

QTEST_GUILESS_MAIN(TestSharedKeyboard)
#include "tst_shared_keyboard.moc"
