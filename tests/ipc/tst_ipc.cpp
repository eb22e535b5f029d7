// The pieces the programs sharing the keyboard meet through: the cross-process lock, the
// runtime folder and the keyboard notices, each against another real process.
#include "ipc/file_lock.h"
#include "ipc/keyboard_notice.h"
#include "ipc/runtime_dir.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

class TestIpc : public QObject {
    Q_OBJECT

private slots:
    void init();
    void lockIsExclusiveBetweenProcesses();
    void lockWaitEndsAtTheDeadline();
    void lockGoesWithItsHolder();
    void lockOnAMissingFile();
    void aWaiterIsNotOvertaken();
    void runtimeFolder_data();
    void runtimeFolder();
    void noticesOfOthersAreFollowed();
    void noticeFileIsReadWrittenAndReadAgain_data();
    void noticeFileIsReadWrittenAndReadAgain();

private:
    QProcess *holdLock(const QString &file, int ms);
    QTemporaryDir dir;
};

void TestIpc::init()
{
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
}

QProcess *TestIpc::holdLock(const QString &file, int ms)
{
    auto *p = new QProcess(this);
    p->start(QStringLiteral(NOTICE_WRITER), {QStringLiteral("lock"), file, QString::number(ms)});
    if (!p->waitForReadyRead(10000) || !p->readLine().startsWith("held"))
        return nullptr;
    return p;
}

void TestIpc::lockIsExclusiveBetweenProcesses()
{
    const QString file = dir.filePath("a.lock");
    QProcess *other = holdLock(file, 600);
    QVERIFY(other);
    ipc::FileLock mine;
    QCOMPARE(mine.tryAcquire(file.toStdString()), ipc::FileLock::Result::Busy);
    // Waiting long enough gets it once the other lets go.
    QCOMPARE(mine.acquireFor(file.toStdString(), 10s), ipc::FileLock::Result::Held);
    QVERIFY(other->state() == QProcess::NotRunning || other->waitForFinished(1000));
    // And now the other way round: held here, another process cannot have it.
    QProcess second;
    second.start(QStringLiteral(NOTICE_WRITER), {QStringLiteral("lock"), file, QStringLiteral("0")});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 3);
}

void TestIpc::lockWaitEndsAtTheDeadline()
{
    const QString file = dir.filePath("b.lock");
    QProcess *other = holdLock(file, 5000);
    QVERIFY(other);
    ipc::FileLock mine;
    const auto start = std::chrono::steady_clock::now();
    QCOMPARE(mine.acquireFor(file.toStdString(), 200ms), ipc::FileLock::Result::Busy);
    QVERIFY(std::chrono::steady_clock::now() - start >= 200ms);
    QVERIFY(!mine.held());
    other->kill();
    other->waitForFinished();
}

void TestIpc::lockGoesWithItsHolder()
{
    // A holder that dies, however it dies, lets go at once.
    const QString file = dir.filePath("c.lock");
    QProcess *other = holdLock(file, 60000);
    QVERIFY(other);
    other->kill();
    QVERIFY(other->waitForFinished(5000));
    ipc::FileLock mine;
    QCOMPARE(mine.tryAcquire(file.toStdString()), ipc::FileLock::Result::Held);
}

void TestIpc::lockOnAMissingFile()
{
    ipc::FileLock lock;
    QCOMPARE(lock.tryAcquire(dir.filePath("missing/x.lock").toStdString()), ipc::FileLock::Result::NoFile);
    QCOMPARE(lock.openError(), ENOENT);
    QCOMPARE(lock.tryAcquire(dir.filePath("not-made").toStdString(), false), ipc::FileLock::Result::NoFile);
    // A folder can be locked itself (the data folders are).
    QCOMPARE(lock.tryAcquire(dir.path().toStdString()), ipc::FileLock::Result::Held);
}

void TestIpc::aWaiterIsNotOvertaken()
{
    // A program that lets go and at once wants the lock again (a writer in a loop) must not
    // take it from under one that has been waiting: on one busy core the waiter would
    // otherwise lose every race and give up after its whole wait.
    const std::string file = dir.filePath("d.lock").toStdString();
    ipc::FileLock mine;
    QCOMPARE(mine.tryAcquire(file, true), ipc::FileLock::Result::Held);
    std::atomic<bool> theirs{false};
    std::thread other([&] {
        ipc::FileLock lock;
        if (lock.acquireFor(file, 60s) == ipc::FileLock::Result::Held) {
            theirs = true;
            std::this_thread::sleep_for(20ms);
        }
    });
    // Until the other stands in the lock's queue.
    const std::string queue = ipc::FileLock::queueFor(file);
    QVERIFY(!queue.empty());
    QTRY_VERIFY_WITH_TIMEOUT(ipc::FileLock().tryAcquire(queue, true) == ipc::FileLock::Result::Busy, 20000);
    mine.release();
    const auto again = mine.acquireFor(file, 60s);
    const bool waiterWentFirst = theirs;
    mine.release();
    other.join();
    QCOMPARE(again, ipc::FileLock::Result::Held);
    QVERIFY(waiterWentFirst);
}

void TestIpc::runtimeFolder_data()
{
    QTest::addColumn<QString>("runtime"); // "@" = the test's folder
    QTest::addColumn<bool>("usesIt");
    QTest::newRow("absolute, ours") << QStringLiteral("@") << true;
    QTest::newRow("relative is ignored") << QStringLiteral("relative/run") << false;
    QTest::newRow("missing is ignored") << QStringLiteral("/nonexistent/run") << false;
    QTest::newRow("unset") << QString() << false;
}

void TestIpc::runtimeFolder()
{
    QFETCH(QString, runtime);
    QFETCH(bool, usesIt);
    if (runtime == QLatin1String("@"))
        runtime = dir.path();
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    QString error;
    const QString folder = ipc::runtimeFolder(&error);
    QVERIFY2(!folder.isEmpty(), qPrintable(error));
    QCOMPARE(folder.startsWith(dir.path() + "/"), usesIt);
    if (!usesIt)
        QVERIFY(folder.startsWith(QStringLiteral("/tmp/r5config-runtime-")));
    struct stat st = {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(int(st.st_mode & 0777), 0700);
}

void TestIpc::noticesOfOthersAreFollowed()
{
    ipc::NoticeWatcher watcher;
    QVERIFY(watcher.isActive());
    QSignalSpy followed(&watcher, &ipc::NoticeWatcher::profileChanged);
    // This process's own notice is no news to it.
    QVERIFY(ipc::publishProfile(2));
    QCOMPARE(ipc::readProfileNotice()->profile, 2);
    QTest::qWait(200);
    QCOMPARE(followed.count(), 0);
    // Another program's is, each time, even of the same profile.
    for (int profile : {6, 6, 0}) {
        QCOMPARE(QProcess::execute(QStringLiteral(NOTICE_WRITER), {QString::number(profile)}), 0);
        QTRY_COMPARE(followed.count(), 1);
        QCOMPARE(followed.takeFirst().at(0).toInt(), profile);
    }
}

void TestIpc::noticeFileIsReadWrittenAndReadAgain_data()
{
    QTest::addColumn<QString>("kind");     // what is at the notice's place
    QTest::addColumn<QByteArray>("text");  // its content
    QTest::addColumn<QString>("expected"); // what another program reads: "profile pid stamp" or "none"
    const QByteArray good = "profile=3\npid=42\nstamp=7\n";
    QTest::newRow("a notice") << "file" << good << "3 42 7";
    QTest::newRow("the last profile") << "file" << QByteArray("profile=255\n") << "255 0 0";
    QTest::newRow("past the last profile") << "file" << QByteArray("profile=256\n") << "none";
    QTest::newRow("a negative profile") << "file" << QByteArray("profile=-1\n") << "none";
    QTest::newRow("no profile") << "file" << QByteArray("pid=42\nstamp=7\n") << "none";
    QTest::newRow("empty") << "file" << QByteArray() << "none";
    QTest::newRow("no line end, spaces, CR") << "file" << QByteArray("pid= 42 \r\nprofile=3") << "3 42 0";
    QTest::newRow("a key twice: the last") << "file" << QByteArray("profile=1\nprofile=2\n") << "2 0 0";
    QTest::newRow("the largest numbers") << "file"
                                         << QByteArray("profile=0\npid=9223372036854775807\nstamp=-9223372036854775808\n")
                                         << "0 9223372036854775807 -9223372036854775808";
    QTest::newRow("other lines") << "file" << QByteArray("# note\n=5\nx=1\nprofile=4\nstamp=x\n") << "4 0 0";
    QTest::newRow("as large as a notice can be") << "file" << good + QByteArray(4096 - good.size(), '#') << "3 42 7";
    QTest::newRow("one byte larger") << "file" << good + QByteArray(4097 - good.size(), '#') << "none";
    QTest::newRow("a FIFO") << "fifo" << good << "none";
    QTest::newRow("a folder") << "folder" << QByteArray() << "none";
    QTest::newRow("a link to a notice") << "link" << good << "none";
    QTest::newRow("a link to /dev/zero") << "zero" << QByteArray() << "none";
}

void TestIpc::noticeFileIsReadWrittenAndReadAgain()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const QString folder = ipc::runtimeFolder();
    QVERIFY(!folder.isEmpty());
    const QString path = folder + "/keyboard-profile";
    const QByteArray native = QFile::encodeName(path);
    QFile::remove(path);
    QDir(path).removeRecursively();
    int fifoEnd = -1;
    if (kind == "file" || kind == "link") {
        const QString file = kind == "file" ? path : dir.filePath("elsewhere");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        f.close();
        if (kind == "link")
            QVERIFY(QFile::link(file, path));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        // A notice waiting in it: a reader that opened it would take it for one.
        fifoEnd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(fifoEnd >= 0);
        QCOMPARE(::write(fifoEnd, text.constData(), size_t(text.size())), ssize_t(text.size()));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    // Another program reads it; one that hangs or dies on it fails here.
    QProcess reader;
    reader.start(QStringLiteral(NOTICE_WRITER), {QStringLiteral("read")});
    const bool finished = reader.waitForFinished(10000);
    if (!finished) {
        reader.kill();
        reader.waitForFinished();
    }
    if (fifoEnd >= 0)
        ::close(fifoEnd);
    QVERIFY2(finished, "the reader hangs");
    QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromLatin1(reader.readAllStandardOutput().trimmed()), expected);
    const auto notice = ipc::readProfileNotice();
    QCOMPARE(notice.has_value(), expected != "none");
    if (!notice)
        return;
    // What was read, written and read again, is the same notice.
    QFile::remove(path);
    QVERIFY(ipc::writeProfileNotice(*notice));
    const auto again = ipc::readProfileNotice();
    QVERIFY(again.has_value());
    QVERIFY(*again == *notice);
    QCOMPARE(ipc::formatProfileNotice(*again), ipc::formatProfileNotice(*notice));
}

QTEST_GUILESS_MAIN(TestIpc)
#include "tst_ipc.moc"
