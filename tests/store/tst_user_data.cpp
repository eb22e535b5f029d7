// Where the files a user changes live: in the installation's own modules/ folder when it
// is writable and beside the program, in the user's data folder otherwise.
#include "ipc/file_lock.h"
#include "store/ap_config.h"
#include "store/paths.h"
#include "store/profile_set.h"
#include "store/user_data.h"
#include "store_test_support.h"

#include <QSettings>
#include <QtTest>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using storetest::readFile;
using storetest::writeFile;

namespace {

const QByteArray kSettings = "[common]\nname=R5\ntotal=2\n0=1\n1=2\n";
const QByteArray kFactory = "[common]\nname=R5\ntotal=2\n0=1\n1=1\n";
const QByteArray kProfile1 = "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n";
const QByteArray kProfile2 = "[color]\nledType=2, 2, 2, 2, 2, 2, 2\n";
const QByteArray kDefaultProfile = "[color]\nledType=0, 63, 3, 0, 7, 0, 0\n";
const QByteArray kMacro = "[config]\nindex=0\ntotal=0\nrepeat=1\ndid=-1\n";

// An installation folder (holding modules/) and the working directory set to it, as
// start-up does; paths go back to the program's own folder afterwards.
class Installation {
public:
    Installation() : previous(QDir::currentPath())
    {
        writeFile(dir, "modules/setting/apConfig.bin", kSettings);
        writeFile(dir, "modules/setting/apConfigD.bin", kFactory);
        writeFile(dir, "modules/setting/p1.bin", kProfile1);
        writeFile(dir, "modules/setting/p2.bin", kProfile2);
        writeFile(dir, "modules/setting/pD.bin", kDefaultProfile);
        writeFile(dir, "modules/setting/HWDef.bin", "[common]\nmaxProfile=2\n");
        writeFile(dir, "modules/macro/Macro. 001.bin", kMacro);
        QDir::setCurrent(dir.path());
    }
    ~Installation()
    {
        paths::setWritableModules(QString());
        QDir::setCurrent(previous);
    }
    QString root() const { return dir.path(); }
    QString path(const QString &relative) const { return dir.filePath(relative); }

    // Every file of the installation with its content, to prove nothing was changed.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            out.insert(p, readFile(p));
        }
        return out;
    }

    QTemporaryDir dir;

private:
    QString previous;
};

QString mode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    return QString::number(st.st_mode & 0777, 8);
}

} // namespace

class TestUserData : public QObject {
    Q_OBJECT

private slots:
    void installationRootIsFound_data();
    void installationRootIsFound();
    void ownWritableFolderKeepsEverythingInPlace();
    void installedCopySeedsTheUserFolder();
    void readOnlyOwnFolderUsesTheUserFolder();
    void seedingNeverOverwritesTheUsersFiles();
    void twoUsersNeverShareFiles();
    void resetRestoresTheInstalledDefaults();
    void userFolderFollowsXdgDataHome();
    void noUserFolderIsReported();
    void cleanUpSkipsAFolderAnotherProgramHolds();
};

void TestUserData::installationRootIsFound_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("appDir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside the program") << QStringList{"app/modules", "share/r5config/modules"} << "app"
                                        << "app";
    QTest::newRow("installed under share") << QStringList{"bin", "share/r5config/modules"} << "bin"
                                           << "share/r5config";
    QTest::newRow("nothing anywhere") << QStringList{"bin"} << "bin"
                                      << "bin";
    QTest::newRow("share without modules") << QStringList{"bin", "share/r5config"} << "bin"
                                           << "bin";
}

void TestUserData::installationRootIsFound()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, appDir);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &f : folders)
        QVERIFY(QDir(dir.path()).mkpath(f));
    QCOMPARE(store::installationRoot(dir.filePath(appDir)), QDir(dir.filePath(expected)).absolutePath());
}

void TestUserData::ownWritableFolderKeepsEverythingInPlace()
{
    Installation inst;
    QTemporaryDir home;
    const QString user = home.filePath("data/r5config/modules");
    const store::DataLocation loc = store::selectDataLocation(inst.root(), false, user);
    QVERIFY(!loc.perUser);
    QCOMPARE(paths::apConfig(), QStringLiteral("./modules/setting/apConfig.bin"));
    QCOMPARE(paths::profile(3), QStringLiteral("./modules/setting/p3.bin"));
    QCOMPARE(paths::macroDir(), QStringLiteral("./modules/macro"));
    QVERIFY(!QFileInfo::exists(home.filePath("data")));
}

void TestUserData::installedCopySeedsTheUserFolder()
{
    Installation inst;
    const auto before = inst.snapshot();
    QTemporaryDir home;
    const QString user = home.filePath("data/r5config/modules");
    const store::DataLocation loc = store::selectDataLocation(inst.root(), true, user);
    QVERIFY(loc.perUser);
    QVERIFY2(loc.error.isEmpty(), qPrintable(loc.error));

    // Writable files point into the user's folder, seeded from the installation.
    QCOMPARE(paths::apConfig(), user + "/setting/apConfig.bin");
    QCOMPARE(paths::profile(2), user + "/setting/p2.bin");
    QCOMPARE(paths::macroDir(), user + "/macro");
    QCOMPARE(readFile(paths::apConfig()), kSettings);
    QCOMPARE(readFile(paths::profile(1)), kProfile1);
    QCOMPARE(readFile(paths::profile(2)), kProfile2);
    QCOMPARE(readFile(paths::macroDir() + "/Macro. 001.bin"), kMacro);
    // Defaults and read-only data still come from the installation.
    QCOMPARE(QFileInfo(paths::apConfigDefault()).absoluteFilePath(), inst.path("modules/setting/apConfigD.bin"));
    QCOMPARE(QFileInfo(paths::defaultProfile()).absoluteFilePath(), inst.path("modules/setting/pD.bin"));
    QCOMPARE(QFileInfo(paths::hwDef()).absoluteFilePath(), inst.path("modules/setting/HWDef.bin"));
    QVERIFY(!QFileInfo::exists(user + "/setting/pD.bin"));
    QVERIFY(!QFileInfo::exists(user + "/setting/HWDef.bin"));

    // Writing the user's profile leaves the installation as it was.
    {
        QSettings profile(paths::profile(1), QSettings::IniFormat);
        profile.setValue("color/ledType", QVariantList{9, 9, 9, 9, 9, 9, 9});
    }
    QCOMPARE(inst.snapshot(), before);
    // Private to the user.
    QCOMPARE(mode(home.filePath("data/r5config")), QStringLiteral("700"));
    QCOMPARE(mode(user + "/setting"), QStringLiteral("700"));
    QCOMPARE(mode(user + "/macro"), QStringLiteral("700"));
}

void TestUserData::readOnlyOwnFolderUsesTheUserFolder()
{
    Installation inst;
    QTemporaryDir home;
    const QString user = home.filePath("r5config/modules");
    const QStringList folders{inst.path("modules/setting"), inst.path("modules/macro"), inst.path("modules")};
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(inst.root(), readOnly | QFileDevice::WriteOwner));
    for (const QString &f : folders)
        QVERIFY(QFile::setPermissions(f, readOnly));
    // Root writes anywhere, so the check runs as an ordinary user where it can.
    const bool root = ::geteuid() == 0;
    if (root) {
        QVERIFY(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534) == 0);
        QVERIFY(::seteuid(65534) == 0);
    }
    const store::DataLocation loc = store::selectDataLocation(inst.root(), false, user);
    const QByteArray seeded = readFile(user + "/setting/p2.bin");
    if (root)
        QVERIFY(::seteuid(0) == 0);
    for (const QString &f : folders)
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(loc.perUser);
    QVERIFY2(loc.error.isEmpty(), qPrintable(loc.error));
    QCOMPARE(loc.writableModules, user);
    QCOMPARE(seeded, kProfile2);
}

void TestUserData::seedingNeverOverwritesTheUsersFiles()
{
    Installation inst;
    QTemporaryDir home;
    const QString user = home.filePath("r5config/modules");
    QVERIFY(store::seedUserData(inst.path("modules"), user));
    writeFile(home, "r5config/modules/setting/p1.bin", "[color]\nledType=5, 5, 5, 5, 5, 5, 5\n");
    QVERIFY(QFile::remove(user + "/macro/Macro. 001.bin"));
    QVERIFY(QFile::remove(user + "/setting/p2.bin"));

    // The next start: the user's own profile and the deleted macro stay as the user left
    // them; a profile file that is missing altogether is seeded again.
    QVERIFY(store::seedUserData(inst.path("modules"), user));
    QCOMPARE(readFile(user + "/setting/p1.bin"), QByteArray("[color]\nledType=5, 5, 5, 5, 5, 5, 5\n"));
    QVERIFY(!QFileInfo::exists(user + "/macro/Macro. 001.bin"));
    QCOMPARE(readFile(user + "/setting/p2.bin"), kProfile2);
}

void TestUserData::twoUsersNeverShareFiles()
{
    Installation inst;
    QTemporaryDir homes;
    const QString alice = homes.filePath("alice/.local/share/r5config/modules");
    const QString bob = homes.filePath("bob/.local/share/r5config/modules");

    store::selectDataLocation(inst.root(), true, alice);
    store::saveApConfig(*std::make_unique<QSettings>(paths::apConfig(), QSettings::IniFormat), {7, 7, 7});
    {
        QSettings p(paths::profile(1), QSettings::IniFormat);
        p.setValue("color/color", QVariantList{1, 2, 3});
    }
    store::selectDataLocation(inst.root(), true, bob);
    QCOMPARE(paths::apConfig(), bob + "/setting/apConfig.bin");
    QCOMPARE(readFile(paths::apConfig()), kSettings);
    QCOMPARE(readFile(paths::profile(1)), kProfile1);
    {
        QSettings p(paths::profile(1), QSettings::IniFormat);
        p.setValue("color/color", QVariantList{4, 5, 6});
    }
    QSettings aliceProfile(alice + "/setting/p1.bin", QSettings::IniFormat);
    QCOMPARE(aliceProfile.value("color/color").toStringList(), (QStringList{"1", "2", "3"}));
    QSettings aliceSettings(alice + "/setting/apConfig.bin", QSettings::IniFormat);
    QCOMPARE(aliceSettings.value("common/total").toInt(), 3);
    QCOMPARE(readFile(inst.path("modules/setting/p1.bin")), kProfile1);
}

void TestUserData::resetRestoresTheInstalledDefaults()
{
    Installation inst;
    QTemporaryDir home;
    const QString user = home.filePath("r5config/modules");
    store::selectDataLocation(inst.root(), true, user);

    auto *settings = new QSettings(paths::apConfig(), QSettings::IniFormat);
    store::saveApConfig(*settings, {3, 3, 3, 3});
    bool ok = false;
    settings = store::resetApConfig(settings, paths::apConfig(), paths::apConfigDefault(), nullptr, &ok);
    QVERIFY(ok);
    QCOMPARE(readFile(user + "/setting/apConfig.bin"), kFactory);
    delete settings;

    auto *profile = new QSettings(paths::profile(2), QSettings::IniFormat);
    profile->setValue("color/color", QVariantList{1, 1, 1});
    profile = store::replaceProfile(profile, paths::defaultProfile(), nullptr, &ok);
    QVERIFY(ok);
    QCOMPARE(readFile(user + "/setting/p2.bin"), kDefaultProfile);
    delete profile;
    // The installed files themselves are untouched.
    QCOMPARE(readFile(inst.path("modules/setting/apConfig.bin")), kSettings);
    QCOMPARE(readFile(inst.path("modules/setting/p2.bin")), kProfile2);
}

void TestUserData::userFolderFollowsXdgDataHome()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCOMPARE(store::userModulesFolder(), home.path() + "/r5config/modules");
    qunsetenv("XDG_DATA_HOME");
}

void TestUserData::noUserFolderIsReported()
{
    Installation inst;
    QString error;
    QVERIFY(!store::seedUserData(inst.path("modules"), QString(), &error));
    QVERIFY(!error.isEmpty());
    // A user folder that cannot be made (a file stands in its way) is reported too.
    QTemporaryDir home;
    writeFile(home, "r5config", "not a folder");
    const store::DataLocation loc = store::selectDataLocation(inst.root(), true, home.filePath("r5config/modules"));
    QVERIFY(loc.perUser);
    QVERIFY(!loc.error.isEmpty());
}

void TestUserData::cleanUpSkipsAFolderAnotherProgramHolds()
{
    // The start-up clean-up never waits for another program's edit (a read-only r5ctl
    // command would otherwise wait the lock's whole time-out per folder): while the folder
    // is held it leaves the folder alone, and a later start removes what is left.
    QTemporaryDir dir;
    writeFile(dir, "modules/setting/p1.bin", kProfile1);
    writeFile(dir, "modules/setting/.p1.bin.Ab12Cd", "[color]\nledType=");
    QVERIFY(QDir().mkpath(dir.filePath("modules/macro")));
    paths::setWritableModules(dir.filePath("modules"));
    const QString leftover = dir.filePath("modules/setting/.p1.bin.Ab12Cd");

    // Another program's lock on the folder: its own open file, so it excludes this
    // process too. It is held longer than the clean-up could take without waiting and
    // dropped well before the lock's time-out, so a clean-up that waited would find the
    // folder free, go on, and remove the leftover.
    ipc::FileLock other;
    QCOMPARE(other.tryAcquire(QFile::encodeName(dir.filePath("modules/setting")).toStdString()),
             ipc::FileLock::Result::Held);
    std::thread holder([&other] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        other.release();
    });
    store::cleanUpInterruptedWrites(dir.filePath("modules"));
    const bool leftAlone = QFileInfo::exists(leftover);
    holder.join();
    QVERIFY2(leftAlone, "the clean-up waited for the folder another program held");

    store::cleanUpInterruptedWrites(dir.filePath("modules"));
    QVERIFY(!QFileInfo::exists(leftover));
    QCOMPARE(readFile(dir.filePath("modules/setting/p1.bin")), kProfile1);
    paths::setWritableModules(QString());
}

QTEST_GUILESS_MAIN(TestUserData)
#include "tst_user_data.moc"
