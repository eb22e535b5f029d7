// One window per user: a later start raises the first window, and callers that connect
// to the window's socket but send nothing hold up neither the window nor the callers after
// them.
#include "app/single_instance.h"
#include "ipc/unix_address.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A connected client of the window's socket, closed when it goes.
class Client {
public:
    explicit Client(const QString &path)
    {
        sockaddr_un addr;
        if (!ipc::unixAddress(QFile::encodeName(path).toStdString(), &addr))
            return;
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Client()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;
    bool connected() const { return fd_ >= 0; }
    // True once the window closed its end.
    bool closedByWindow() const
    {
        char c;
        return ::recv(fd_, &c, 1, MSG_DONTWAIT) == 0;
    }
    // Sends a raise request and waits for the answer (the window runs on another thread).
    QByteArray askToRaise() const
    {
        if (::send(fd_, "raise\n", 6, MSG_NOSIGNAL) != 6)
            return "send failed";
        pollfd p{fd_, POLLIN, 0};
        char reply[16] = {};
        if (::poll(&p, 1, 20000) != 1 || ::recv(fd_, reply, sizeof reply - 1, 0) <= 0)
            return "no answer";
        return reply;
    }

private:
    int fd_ = -1;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void silentCallersHoldUpNothing();
    void aSecondStartRaisesTheFirst();

private:
    QTemporaryDir *runtime = nullptr;
    QString socketPath() const { return runtime->filePath(QStringLiteral("r5config/window")); }
};

void TestSingleInstance::init()
{
    runtime = new QTemporaryDir;
    QVERIFY(::chmod(QFile::encodeName(runtime->path()).constData(), 0700) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
}

void TestSingleInstance::cleanup()
{
    delete runtime;
    runtime = nullptr;
}

void TestSingleInstance::silentCallersHoldUpNothing()
{
    SingleInstance window;
    QString why;
    QCOMPARE(window.claim(&why), SingleInstance::Role::First);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QSignalSpy raised(&window, &SingleInstance::raiseRequested);

    // Eight callers connect and say nothing; then one asks to raise.
    std::vector<std::unique_ptr<Client>> silent;
    for (int i = 0; i < 8; ++i) {
        silent.push_back(std::make_unique<Client>(socketPath()));
        QVERIFY(silent.back()->connected());
        // The window takes the connection off its short backlog, as it would between
        // callers that come one after another.
        QCoreApplication::processEvents();
    }
    Client caller(socketPath());
    QVERIFY(caller.connected());
    std::atomic<bool> answered{false};
    QByteArray reply;
    int droppedBeforeTheAnswer = -1;
    std::thread asking([&] {
        reply = caller.askToRaise();
        // Looked at the moment the answer came: the raise was answered while the silent
        // callers still waited, none of them read (and dropped) before it.
        droppedBeforeTheAnswer = int(std::count_if(silent.begin(), silent.end(),
                                                   [](const auto &c) { return c->closedByWindow(); }));
        answered = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
    asking.join();
    QCOMPARE(reply, QByteArray("raised\n"));
    QCOMPARE(raised.count(), 1);
    QCOMPARE(droppedBeforeTheAnswer, 0);
    // Callers that never send are dropped in the end, so they do not pile up.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(silent.begin(), silent.end(), [](const auto &c) { return c->closedByWindow(); }),
                             30000);
    QCOMPARE(raised.count(), 1);
}

void TestSingleInstance::aSecondStartRaisesTheFirst()
{
    SingleInstance first;
    QCOMPARE(first.claim(), SingleInstance::Role::First);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    std::atomic<int> role{-1};
    // The second start blocks in claim() until the first answers: on a thread of its own,
    // so this one's event loop can answer.
    std::thread second([&role] {
        SingleInstance s;
        role = int(s.claim());
    });
    QTRY_VERIFY_WITH_TIMEOUT(role != -1, 30000);
    second.join();
    QCOMPARE(role.load(), int(SingleInstance::Role::Raised));
    QCOMPARE(raised.count(), 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
