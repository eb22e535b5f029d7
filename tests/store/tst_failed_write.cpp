// A write that fails (a full disk, a read-only folder) leaves every earlier settings,
// profile and macro file as it was, and the failure is reported to the caller.
#include "macro/macro_library.h"
#include "store/ap_config.h"
#include "store/profile_set.h"
#include "store/settings_file.h"
#include "store_test_support.h"

#include <QSettings>
#include <QtTest>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using storetest::readFile;
using storetest::writeFile;

namespace {

const QByteArray kSettings = "[common]\nname=R5\ntotal=2\n0=1\n1=2\n";
const QByteArray kProfile = "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n";
const QByteArray kMacro = "[config]\nindex=-1\ntotal=1\nrepeat=1\ndid=-1\n\n[macro]\n0=A    [Down]\n";
// Over a kilobyte, so copying it in runs into every size limit below.
const QByteArray kDefault = "[color]\nledType=0, 63, 3, 0, 7, 0, 0\ncolor=0, 0, 0\n[userPicture]\n0="
    + QByteArray("255, ").repeated(511) + "255\n";

// A full disk is a limit on the size of files: a write stops part-way once a file reaches
// it, as on a disk that fills up. Several limits, since a write cut short late (after most
// of a file) is what a buffered writer misses.
struct Fault {
    enum Kind { FullDisk, ReadOnlyFolder } kind;
    rlim_t limit = 0;
};

// While alive, the fault is in force: files may not grow past a small size (as on a full
// disk), or the folder and its files cannot be written (checked as an ordinary user,
// since root writes anywhere).
class InjectedFault {
public:
    InjectedFault(Fault fault, const QString &folder) : fault_(fault), folder_(folder)
    {
        if (fault.kind == Fault::FullDisk) {
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &old_);
            struct rlimit small = old_;
            small.rlim_cur = fault.limit;
            active_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            return;
        }
        const QByteArray path = QFile::encodeName(folder);
        active_ = ::chmod(path.constData(), 0555) == 0;
        if (::geteuid() == 0) {
            dropped_ = ::chown(path.constData(), 65534, 65534) == 0 && ::seteuid(65534) == 0;
            active_ = active_ && dropped_;
        }
    }
    ~InjectedFault()
    {
        if (fault_.kind == Fault::FullDisk) {
            ::setrlimit(RLIMIT_FSIZE, &old_);
            return;
        }
        if (dropped_ && ::seteuid(0) != 0)
            qFatal("cannot regain privileges");
        ::chmod(QFile::encodeName(folder_).constData(), 0755);
    }
    bool active() const { return active_; }

private:
    Fault fault_;
    QString folder_;
    struct rlimit old_ {};
    bool active_ = false;
    bool dropped_ = false;
};

// The user's files: settings, two profiles, a macro; readable by everybody so that an
// ordinary user can try to change them.
struct UserFiles {
    QTemporaryDir dir;
    QString folder;
    UserFiles()
    {
        folder = dir.filePath("setting");
        writeFile(dir, "setting/apConfig.bin", kSettings);
        writeFile(dir, "setting/p1.bin", kProfile);
        writeFile(dir, "setting/p2.bin", kProfile);
        writeFile(dir, "setting/Macro. 001.bin", kMacro);
        writeFile(dir, "pD.bin", kDefault);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        for (const QString &f : QDir(folder).entryList(QDir::Files))
            ::chmod(QFile::encodeName(folder + "/" + f).constData(), 0644);
    }
    QString path(const QString &name) const { return folder + "/" + name; }
    void verifyIntact() const
    {
        QCOMPARE(readFile(path("apConfig.bin")), kSettings);
        QCOMPARE(readFile(path("p1.bin")), kProfile);
        QCOMPARE(readFile(path("p2.bin")), kProfile);
        QCOMPARE(readFile(path("Macro. 001.bin")), kMacro);
        // No temporary file is left behind either.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }
};

using Operation = std::function<bool(UserFiles &, QString *why)>;

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)

class TestFailedWrite : public QObject {
    Q_OBJECT

private slots:
    void earlierFilesSurvive_data();
    void earlierFilesSurvive();
};

void TestFailedWrite::earlierFilesSurvive_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Operation>("operation");

    // Each operation with the size of what it writes: a limit above that is no fault for it.
    struct Op {
        QString name;
        int bytes;
        Operation run;
    };
    const QList<Op> operations{
        {"settings saved", 1500, [](UserFiles &u, QString *why) {
             QSettings s(u.path("apConfig.bin"), QSettings::IniFormat);
             QVariantList list;
             for (int i = 0; i < 80; ++i)
                 list << QStringLiteral("a long value %1").arg(i);
             return store::saveApConfig(s, list, why);
         }},
        {"settings reset", 1000, [](UserFiles &u, QString *why) {
             auto *s = new QSettings(u.path("apConfig.bin"), QSettings::IniFormat);
             bool ok = true;
             QSettings *now = store::resetApConfig(s, u.path("apConfig.bin"), u.dir.filePath("pD.bin"), nullptr, &ok);
             delete now;
             *why = ok ? QString() : QStringLiteral("reported");
             return ok;
         }},
        {"profile written", 2500, [](UserFiles &u, QString *why) {
             QVariantList picture;
             for (int i = 0; i < 512; ++i)
                 picture << 255;
             return store::writeSettings(u.path("p1.bin"), [&picture](QSettings &s) {
                 s.setValue("userPicture/0", picture);
             }, why);
         }},
        {"profile reset", 1000, [](UserFiles &u, QString *why) {
             auto *s = new QSettings(u.path("p2.bin"), QSettings::IniFormat);
             bool ok = true;
             delete store::replaceProfile(s, u.dir.filePath("pD.bin"), nullptr, &ok, why);
             return ok;
         }},
        {"profile exported over another", 1000, [](UserFiles &u, QString *why) {
             QSettings s(u.dir.filePath("pD.bin"), QSettings::IniFormat);
             return store::exportProfile(&s, u.path("p1.bin"), why);
         }},
        {"macro saved", 1500, [](UserFiles &u, QString *why) {
             QStringList lines;
             for (int i = 0; i < 60; ++i)
                 lines << QStringLiteral("LongKeyName%1    [Down]").arg(i);
             const bool ok = MacroLibrary(u.folder).saveLines("Macro. 001", lines);
             *why = ok ? QString() : QStringLiteral("reported");
             return ok;
         }},
        {"macro created", 40, [](UserFiles &u, QString *why) {
             const QString name = MacroLibrary(u.folder).create();
             *why = name;
             return !name.isEmpty();
         }},
    };
    for (const Op &op : operations) {
        QTest::newRow(qPrintable(QStringLiteral("read-only folder: ") + op.name))
            << Fault{Fault::ReadOnlyFolder} << op.run;
        for (rlim_t limit : {20, 300, 1000})
            if (op.bytes > int(limit))
                QTest::newRow(qPrintable(QStringLiteral("full at %1 bytes: %2").arg(limit).arg(op.name)))
                    << Fault{Fault::FullDisk, limit} << op.run;
    }
}

void TestFailedWrite::earlierFilesSurvive()
{
    QFETCH(Fault, fault);
    QFETCH(Operation, operation);
    UserFiles files;
    bool succeeded = true;
    QString why;
    {
        InjectedFault injected(fault, files.folder);
        if (!injected.active())
            QSKIP("the fault cannot be injected here");
        succeeded = operation(files, &why);
    }
    files.verifyIntact();
    QVERIFY2(!succeeded, "the failed write was reported as a success");
}

QTEST_GUILESS_MAIN(TestFailedWrite)
#include "tst_failed_write.moc"
