// A write that fails (a full disk, a read-only folder) leaves every earlier settings,
// profile and macro file as it was, and the failure is reported to the caller.
#include "macro/macro_library.h"
#include "store/ap_config.h"
#include "store/profile_set.h"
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
const QByteArray kDefault = "[color]\nledType=0, 63, 3, 0, 7, 0, 0\ncolor=0, 0, 0\n";

enum class Fault { FullDisk, ReadOnlyFolder };

// While alive, the fault is in force: files may not grow past a small size (as on a full
// disk), or the folder and its files cannot be written (checked as an ordinary user,
// since root writes anywhere).
class InjectedFault {
public:
    InjectedFault(Fault fault, const QString &folder) : fault_(fault), folder_(folder)
    {
        if (fault == Fault::FullDisk) {
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &old_);
            struct rlimit small = old_;
            small.rlim_cur = 48;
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
        if (fault_ == Fault::FullDisk) {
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

    const QList<QPair<QString, Operation>> operations{
        {"settings saved", [](UserFiles &u, QString *why) {
             QSettings s(u.path("apConfig.bin"), QSettings::IniFormat);
             QVariantList list;
             for (int i = 0; i < 40; ++i)
                 list << QStringLiteral("a long value %1").arg(i);
             store::saveApConfig(s, list);
             s.sync();
             *why = QString::number(int(s.status()));
             return s.status() == QSettings::NoError;
         }},
        {"settings reset", [](UserFiles &u, QString *why) {
             auto *s = new QSettings(u.path("apConfig.bin"), QSettings::IniFormat);
             bool ok = true;
             QSettings *now = store::resetApConfig(s, u.path("apConfig.bin"), u.dir.filePath("pD.bin"), nullptr, &ok);
             delete now;
             *why = ok ? QString() : QStringLiteral("reported");
             return ok;
         }},
        {"profile written", [](UserFiles &u, QString *why) {
             QSettings s(u.path("p1.bin"), QSettings::IniFormat);
             QVariantList picture;
             for (int i = 0; i < 512; ++i)
                 picture << 255;
             s.setValue("userPicture/0", picture);
             s.sync();
             *why = QString::number(int(s.status()));
             return s.status() == QSettings::NoError;
         }},
        {"profile reset", [](UserFiles &u, QString *why) {
             auto *s = new QSettings(u.path("p2.bin"), QSettings::IniFormat);
             bool ok = true;
             delete store::replaceProfile(s, u.dir.filePath("pD.bin"), nullptr, &ok, why);
             return ok;
         }},
        {"profile exported over another", [](UserFiles &u, QString *why) {
             QSettings s(u.dir.filePath("pD.bin"), QSettings::IniFormat);
             return store::exportProfile(&s, u.path("p1.bin"), why);
         }},
        {"macro saved", [](UserFiles &u, QString *why) {
             QStringList lines;
             for (int i = 0; i < 30; ++i)
                 lines << QStringLiteral("LongKeyName%1    [Down]").arg(i);
             const bool ok = MacroLibrary(u.folder).saveLines("Macro. 001", lines);
             *why = ok ? QString() : QStringLiteral("reported");
             return ok;
         }},
        {"macro created", [](UserFiles &u, QString *why) {
             const QString name = MacroLibrary(u.folder).create();
             *why = name;
             return !name.isEmpty();
         }},
    };
    for (Fault fault : {Fault::FullDisk, Fault::ReadOnlyFolder})
        for (const auto &op : operations)
            QTest::newRow(qPrintable((fault == Fault::FullDisk ? QStringLiteral("full disk: ")
                                                               : QStringLiteral("read-only folder: "))
                                     + op.first))
                << fault << op.second;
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
