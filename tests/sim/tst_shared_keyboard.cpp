// One keyboard, several links: transfers of different links (as of different programs)
// never interleave when they take the keyboard's lock, and the shared simulated keyboard
// (r5sim) serves several processes through the real transport.
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "sim/served_keyboard.h"
#include "sim/shared_backend.h"
#include "sim/shared_protocol.h"
#include "sim/sim_backend.h"
#include "store/paths.h"

#include <QProcess>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// A server that answers an open with success and every later request with the next of
// replies, as no real keyboard would: what the client makes of replies that do not fit.
class StandInServer {
public:
    StandInServer(const QString &folder, std::vector<std::vector<uint8_t>> replies) : replies_(std::move(replies))
    {
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/socket"));
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()) + 1);
        listen_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (::bind(listen_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0 || ::listen(listen_, 4) != 0)
            return;
        thread_ = std::thread([this] {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            simshared::Message request;
            size_t next = 0;
            bool opened = false;
            while (fd >= 0 && simshared::receiveMessage(fd, &request)) {
                simshared::Message reply;
                if (!opened) {
                    reply.putI32(0);
                    opened = true;
                } else if (next < replies_.size()) {
                    reply = simshared::Message(replies_[next++]);
                } else {
                    break;
                }
                simshared::sendMessage(fd, reply);
            }
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~StandInServer()
    {
        ::shutdown(listen_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        ::close(listen_);
    }
    bool listening() const { return thread_.joinable(); }

private:
    std::vector<std::vector<uint8_t>> replies_;
    int listen_ = -1;
    std::thread thread_;
};

// A reply: result, then count bytes 0xA0, 0xA1, ...
std::vector<uint8_t> readReply(int32_t result, int count)
{
    simshared::Message m;
    m.putI32(result);
    for (int i = 0; i < count; ++i)
        m.putU8(uint8_t(0xA0 + i));
    return m.bytes();
}

// One request on a connection of its own to the server of folder; the reply's bytes.
bool rawRequests(const std::string &folder, const std::vector<simshared::Request> &requests,
                 std::vector<std::vector<uint8_t>> *replies)
{
    const int fd = simshared::connectTo(simshared::socketPath(folder));
    if (fd < 0)
        return false;
    bool ok = true;
    for (const simshared::Request &r : requests) {
        simshared::Message reply;
        if (!simshared::sendMessage(fd, simshared::encodeRequest(r)) || !simshared::receiveMessage(fd, &reply, 10000)) {
            ok = false;
            break;
        }
        replies->push_back(reply.bytes());
    }
    ::close(fd);
    return ok;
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
    void serverCountsReadsAgainstTheBuffer_data();
    void serverCountsReadsAgainstTheBuffer();
    void clientChecksTheReplysCount_data();
    void clientChecksTheReplysCount();
    void unsafeFolderIsRefused_data();
    void unsafeFolderIsRefused();
    void dumpWritesWhereTheCallerIs_data();
    void dumpWritesWhereTheCallerIs();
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

void TestSharedKeyboard::serverCountsReadsAgainstTheBuffer_data()
{
    QTest::addColumn<int>("length");   // the read's buffer, as sent
    QTest::addColumn<int>("expected"); // the result; that many bytes follow it
    // After a request whose answer is one 64-byte report in the data phase.
    QTest::newRow("no buffer") << 0 << 0;
    QTest::newRow("one byte") << 1 << 1;
    QTest::newRow("one short of the report") << 63 << 63;
    QTest::newRow("the report") << 64 << 64;
    QTest::newRow("one past the report") << 65 << 64;
    QTest::newRow("the largest buffer") << 1024 << 64;
    QTest::newRow("past the largest buffer") << 1025 << -1;
    QTest::newRow("a negative length") << -1 << -1;
    QTest::newRow("the largest count") << int(0x7fffffff) << -1;
}

void TestSharedKeyboard::serverCountsReadsAgainstTheBuffer()
{
    QFETCH(int, length);
    QFETCH(int, expected);
    using simshared::Op;
    simshared::Request open, palette, read, stats;
    open.op = Op::Open;
    open.text = "shared:0:cmd";
    palette.op = Op::SendFeature;
    palette.data = {0x00, 0xB0, 0, 0, 0, 0, 0x55, 0xAA, 0};
    read.op = Op::Read;
    read.length = uint32_t(length);
    read.timeoutMs = 5000;
    stats.op = Op::Control;
    stats.text = "stats";
    std::vector<std::vector<uint8_t>> replies;
    QVERIFY2(rawRequests(folderStd(), {open, palette, read, stats}, &replies), "the server ended the connection");
    simshared::Message m(replies[2]);
    int32_t result = 0;
    QVERIFY(m.getI32(&result));
    QCOMPARE(result, expected);
    QCOMPARE(m.rest().size(), size_t(std::max(expected, 0)));
    // What the client reads of it, written again, is the same reply.
    simshared::Reply reply;
    QVERIFY(simshared::decodeReply(Op::Read, size_t(std::max(length, 0)), replies[2], &reply));
    QCOMPARE(simshared::encodeReply(Op::Read, reply).bytes(), replies[2]);
    simshared::Reply again;
    QVERIFY(simshared::decodeReply(Op::Read, size_t(std::max(length, 0)), simshared::encodeReply(Op::Read, reply).bytes(), &again));
    QVERIFY(again == reply);
}

void TestSharedKeyboard::clientChecksTheReplysCount_data()
{
    QTest::addColumn<bool>("feature"); // a feature read, else an input read
    QTest::addColumn<int>("buffer");
    QTest::addColumn<int>("result");   // the reply's count
    QTest::addColumn<int>("bytes");    // the bytes it carries
    QTest::addColumn<int>("expected"); // what the call returns; its bytes land in the buffer
    QTest::newRow("feature: the whole buffer") << true << 9 << 9 << 9 << 9;
    QTest::newRow("feature: fewer bytes") << true << 9 << 4 << 4 << 4;
    QTest::newRow("feature: count past the buffer") << true << 9 << 256 << 9 << -1;
    QTest::newRow("feature: one past the buffer") << true << 9 << 10 << 10 << -1;
    QTest::newRow("feature: count without its bytes") << true << 9 << 9 << 4 << -1;
    QTest::newRow("feature: bytes past the count") << true << 9 << 3 << 9 << -1;
    QTest::newRow("feature: a failure") << true << 9 << -1 << 0 << -1;
    QTest::newRow("read: nothing") << false << 65 << 0 << 0 << 0;
    QTest::newRow("read: a report") << false << 65 << 64 << 64 << 64;
    QTest::newRow("read: count past the buffer") << false << 65 << 256 << 256 << -1;
    QTest::newRow("read: no buffer, a byte") << false << 0 << 1 << 1 << -1;
    QTest::newRow("read: nothing, bytes all the same") << false << 65 << 0 << 3 << -1;
}

void TestSharedKeyboard::clientChecksTheReplysCount()
{
    QFETCH(bool, feature);
    QFETCH(int, buffer);
    QFETCH(int, result);
    QFETCH(int, bytes);
    QFETCH(int, expected);
    QTemporaryDir standInFolder;
    StandInServer standIn(standInFolder.path(), {readReply(result, bytes)});
    QVERIFY(standIn.listening());
    SharedSimBackend backend(standInFolder.path().toStdString());
    auto device = backend.openPath("shared:0:cmd");
    QVERIFY(device);
    std::vector<unsigned char> data(size_t(buffer) + 16, 0xEE); // 16 bytes past the buffer
    const int got = feature ? device->getFeatureReport(data.data(), size_t(buffer))
                            : device->readTimeout(data.data(), size_t(buffer), 1000);
    QCOMPARE(got, expected);
    for (int i = 0; i < int(data.size()); ++i)
        QCOMPARE(int(data[size_t(i)]), i < got ? 0xA0 + i : 0xEE);
}

void TestSharedKeyboard::unsafeFolderIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("readable by others") << "0755";
    QTest::newRow("writable by its group") << "0770";
    QTest::newRow("owned by another user") << "owner";
    QTest::newRow("a file") << "file";
    QTest::newRow("its server lock a link out of it") << "server.lock";
    QTest::newRow("its transfer lock a link out of it") << "lock";
}

void TestSharedKeyboard::unsafeFolderIsRefused()
{
    QFETCH(QString, kind);
    QTemporaryDir base;
    const QString folder = base.filePath("kbd");
    const QString real = base.filePath("real");
    const QString outside = base.filePath("outside");
    QVERIFY(QDir().mkdir(real) && ::chmod(QFile::encodeName(real).constData(), 0700) == 0);
    if (kind == "link") {
        QVERIFY(QFile::link(real, folder));
    } else if (kind == "file") {
        QFile f(folder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkdir(folder));
        mode_t mode = 0700;
        if (kind.startsWith('0'))
            mode = mode_t(kind.toInt(nullptr, 8));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        if (kind == "owner") {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder away");
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        }
        if (kind == "server.lock" || kind == "lock")
            QVERIFY(QFile::link(outside, folder + '/' + kind));
    }
    QProcess sim;
    sim.setStandardOutputFile(QProcess::nullDevice());
    sim.start(QStringLiteral(R5SIM_PATH), {QStringLiteral("--folder"), folder});
    QVERIFY(sim.waitForStarted());
    const bool ended = sim.waitForFinished(10000);
    if (!ended) {
        SharedSimBackend::control(folder.toStdString(), "quit", nullptr);
        sim.waitForFinished(10000);
    }
    QVERIFY2(ended, "r5sim served an unsafe folder");
    QCOMPARE(sim.exitCode(), 1);
    QVERIFY2(sim.readAllStandardError().contains(QFile::encodeName(folder)), "the refusal names the folder");
    QVERIFY(!QFileInfo::exists(outside));
    QVERIFY(!QFileInfo::exists(folder + "/socket") && !QFileInfo::exists(real + "/socket"));
}

void TestSharedKeyboard::dumpWritesWhereTheCallerIs_data()
{
    QTest::addColumn<QString>("name"); // as typed in a folder of the caller's, @ for that folder
    QTest::newRow("relative") << "d.txt";
    QTest::newRow("relative, in a sub-folder") << "sub/d.txt";
    QTest::newRow("with blanks") << "the keyboard now.txt";
    QTest::newRow("absolute") << "@/abs.txt";
}

void TestSharedKeyboard::dumpWritesWhereTheCallerIs()
{
    QFETCH(QString, name);
    // The server runs in the test's working folder; the caller in another.
    QTemporaryDir caller;
    const QString base = QDir(caller.path()).canonicalPath();
    QVERIFY(QDir(base).mkdir("sub"));
    name.replace('@', base);
    const QString written = QFileInfo(name).isAbsolute() ? name : base + '/' + name;
    QProcess ctl;
    ctl.setWorkingDirectory(base);
    ctl.start(QStringLiteral(R5SIM_PATH), {QStringLiteral("--folder"), folder(), "ctl", "dump", name});
    QVERIFY(ctl.waitForFinished(10000));
    QCOMPARE(ctl.exitCode(), 0);
    QFile file(written);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
    QVERIFY(file.readAll().contains("\nledType="));
    QCOMPARE(QString::fromLocal8Bit(ctl.readAllStandardOutput()), "wrote " + written + '\n');

    // A relative name that reaches the keyboard itself names no file its asker knows.
    if (QFileInfo(name).isRelative()) {
        std::string answer;
        QVERIFY(!control("dump " + name.toStdString(), &answer));
        QVERIFY2(answer.find("absolute") != std::string::npos, answer.c_str());
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(name)));
    }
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
