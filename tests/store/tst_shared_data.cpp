// The data folder shared by the window, r5ctl and the switcher: concurrent writers lose
// nothing, a whole-list write keeps what another program changed, and the hygiene of the
// checked write (links, read-only files, long names, the umask, interrupted writes).
#include "store/ap_config.h"
#include "store/atomic_file.h"
#include "store/data_lock.h"
#include "store/own_writes.h"
#include "store/paths.h"
#include "store/profile_set.h"
#include "store/seen_values.h"
#include "store/settings_file.h"
#include "store/user_data.h"
#include "store_test_support.h"

#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <sys/stat.h>

using storetest::readFile;
using storetest::writeFile;

class TestSharedData : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void concurrentWritersLoseNothing();
    void mergeKeepsOtherProgramsChanges_data();
    void mergeKeepsOtherProgramsChanges();
    void wholeSettingsListKeepsOtherProgramsChange();
    void readOnlyTargetIsRefused();
    void danglingLinkIsReplacedNotFollowed_data();
    void danglingLinkIsReplacedNotFollowed();
    void linkOutOfItsFolderIsNotWrittenThrough_data();
    void linkOutOfItsFolderIsNotWrittenThrough();
    void newFilesFollowTheUmask_data();
    void newFilesFollowTheUmask();
    void interruptedWritesAreCleanedUp();
    void locksOfKilledWritesAreCleanedUp_data();
    void locksOfKilledWritesAreCleanedUp();
    void dataHome_data();
    void dataHome();
    void ownWritesAreKnown();

private:
    QTemporaryDir *dir = nullptr;
    QString modules() const { return dir->filePath("modules"); }
    QString setting(const QString &name) const { return dir->filePath("modules/setting/" + name); }
};

void TestSharedData::init()
{
    dir = new QTemporaryDir;
    QVERIFY(QDir().mkpath(modules() + "/setting"));
    QVERIFY(QDir().mkpath(modules() + "/macro"));
    paths::setWritableModules(modules());
}

void TestSharedData::cleanup()
{
    paths::setWritableModules(QString());
    delete dir;
    dir = nullptr;
}

void TestSharedData::concurrentWritersLoseNothing()
{
    // Two programs each write 200 distinct keys into one profile at the same time.
    const QString file = setting("p1.bin");
    QProcess a, b;
    for (QProcess *p : {&a, &b})
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    a.start(QStringLiteral(WRITE_KEYS), {modules(), file, "a", "200"});
    b.start(QStringLiteral(WRITE_KEYS), {modules(), file, "b", "200"});
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup("keys");
    QCOMPARE(s.childKeys().size(), 400);
    QCOMPARE(s.value("a199").toInt(), 199);
    QCOMPARE(s.value("b0").toInt(), 0);
    QVERIFY(QDir(modules() + "/setting").entryList(QDir::Files | QDir::Hidden) == QStringList{"p1.bin"});
}

void TestSharedData::mergeKeepsOtherProgramsChanges_data()
{
    QTest::addColumn<QString>("seen");    // what this program read ("" = never read)
    QTest::addColumn<QString>("now");     // what the file holds when the write comes
    QTest::addColumn<QString>("mine");    // what the scene hands back
    QTest::addColumn<QString>("result");  // what the file holds afterwards
    QTest::newRow("untouched here, changed there: theirs stays") << "1, 2" << "7, 8" << "1, 2" << "7, 8";
    QTest::newRow("changed here, untouched there: mine") << "1, 2" << "1, 2" << "3, 4" << "3, 4";
    QTest::newRow("changed on both sides: the later write wins") << "1, 2" << "7, 8" << "3, 4" << "3, 4";
    QTest::newRow("untouched on both sides") << "1, 2" << "1, 2" << "1, 2" << "1, 2";
    QTest::newRow("never read here: mine") << "" << "7, 8" << "1, 2" << "1, 2";
    QTest::newRow("removed there, untouched here: stays removed") << "1, 2" << "" << "1, 2" << "";
}

void TestSharedData::mergeKeepsOtherProgramsChanges()
{
    QFETCH(QString, seen);
    QFETCH(QString, now);
    QFETCH(QString, mine);
    QFETCH(QString, result);
    auto list = [](const QString &text) {
        QVariantList out;
        for (const QString &v : text.split(", ", Qt::SkipEmptyParts))
            out << v.toInt();
        return out;
    };
    const QString file = setting("p1.bin");
    store::SeenValues values;
    if (!seen.isEmpty())
        values.remember(file, "keydefine0/5", list(seen));
    QVERIFY(store::writeSettings(file, [&](QSettings &s) {
        if (!now.isEmpty())
            s.setValue("keydefine0/5", list(now));
    }));
    QVariant kept;
    QVERIFY(store::writeSettings(file, [&](QSettings &s) { kept = values.merge(s, file, "keydefine0/5", list(mine)); }));
    const QSettings check(file, QSettings::IniFormat);
    QCOMPARE(check.value("keydefine0/5").toStringList().join(", "), result);
    QCOMPARE(store::SeenValues::flat(kept).join(", "), result);
}

void TestSharedData::wholeSettingsListKeepsOtherProgramsChange()
{
    // The window read the settings; another program then changed position 5 (a colour);
    // the window saves its whole list with a change of its own at position 2.
    writeFile(*dir, "modules/setting/apConfig.bin", "[common]\ntotal=6\n0=0\n1=1\n2=2\n3=3\n4=4\n5=5\n");
    QSettings window(setting("apConfig.bin"), QSettings::IniFormat);
    store::SeenValues seen;
    QVariantList list = store::loadApConfig(window, &seen);
    QVERIFY(store::writeSettings(setting("apConfig.bin"), [](QSettings &s) { s.setValue("common/5", 55); }));
    list[2] = 22;
    QVERIFY(store::saveApConfig(window, list, nullptr, &seen));
    const QSettings check(setting("apConfig.bin"), QSettings::IniFormat);
    QCOMPARE(check.value("common/2").toInt(), 22);
    QCOMPARE(check.value("common/5").toInt(), 55);
    QCOMPARE(check.value("common/total").toInt(), 6);
}

void TestSharedData::readOnlyTargetIsRefused()
{
    // As QSaveFile does: a file the user made read-only is not replaced behind their back.
    const QString file = writeFile(*dir, "modules/setting/p2.bin", "[color]\nledType=1\n");
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QString error;
    QVERIFY(!store::writeSettings(file, [](QSettings &s) { s.setValue("color/ledType", 2); }, &error));
    QVERIFY2(error.contains("read-only"), qPrintable(error));
    QVERIFY(!atomicCopy(writeFile(*dir, "source.pf", "[color]\nledType=9\n"), file, &error));
    QVERIFY2(error.contains("read-only"), qPrintable(error));
    QCOMPARE(readFile(file), QByteArray("[color]\nledType=1\n"));
    QCOMPARE(QDir(modules() + "/setting").entryList(QDir::Files | QDir::Hidden), QStringList{"p2.bin"});
}

void TestSharedData::danglingLinkIsReplacedNotFollowed_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("import or reset (copy)") << "copy";
    QTest::newRow("edit") << "edit";
    QTest::newRow("seeding") << "seed";
}

void TestSharedData::danglingLinkIsReplacedNotFollowed()
{
    QFETCH(QString, operation);
    // A link in the data folder pointing outside it, at a file that does not exist: no
    // operation creates that file.
    QTemporaryDir outside;
    const QString target = outside.filePath("planted.bin");
    const QString link = setting("p3.bin");
    QVERIFY(QFile::link(target, link));
    const QString source = writeFile(*dir, "source.pf", "[color]\nledType=4\n");
    if (operation == "copy") {
        QVERIFY(atomicCopy(source, link));
    } else if (operation == "edit") {
        QVERIFY(store::writeSettings(link, [](QSettings &s) { s.setValue("color/ledType", 4); }));
    } else {
        writeFile(*dir, "install/modules/setting/p3.bin", "[color]\nledType=4\n");
        store::seedUserData(dir->filePath("install/modules"), modules());
    }
    QVERIFY(!QFileInfo::exists(target));
    if (operation != "seed") {
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(QSettings(link, QSettings::IniFormat).value("color/ledType").toInt(), 4);
    }
}

void TestSharedData::linkOutOfItsFolderIsNotWrittenThrough_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("target"); // where the link leads
    QTest::addColumn<bool>("through");   // the file it names gets the new content
    for (const QString &operation : {QStringLiteral("copy"), QStringLiteral("edit")}) {
        const QByteArray op = operation.toLatin1();
        QTest::newRow(op + ": a file outside the data folder") << operation << "outside" << false;
        QTest::newRow(op + ": a file of the folder above") << operation << "above" << false;
        QTest::newRow(op + ": a link of the folder to a file outside") << operation << "chain" << false;
        QTest::newRow(op + ": a file of the folder") << operation << "same" << true;
        QTest::newRow(op + ": a file of a folder in it") << operation << "below" << true;
    }
}

void TestSharedData::linkOutOfItsFolderIsNotWrittenThrough()
{
    QFETCH(QString, operation);
    QFETCH(QString, target);
    QFETCH(bool, through);
    // As a link planted for a write run by root on the user's data would: the file it
    // names (root's, say) keeps its content.
    const QByteArray old = "[color]\nledType=1\n";
    QTemporaryDir outside;
    QString real;
    if (target == "outside" || target == "chain")
        real = writeFile(outside, "victim.bin", old);
    else if (target == "above")
        real = writeFile(*dir, "modules/victim.bin", old);
    else if (target == "same")
        real = writeFile(*dir, "modules/setting/p7.bin", old);
    else
        real = writeFile(*dir, "modules/setting/kept/p3.bin", old);
    const QString link = setting("p3.bin");
    if (target == "chain") {
        QVERIFY(QFile::link(real, setting("p8.bin")));
        QVERIFY(QFile::link(setting("p8.bin"), link));
    } else {
        QVERIFY(QFile::link(real, link));
    }
    QString error;
    bool written = false;
    if (operation == "copy")
        written = atomicCopy(writeFile(*dir, "source.pf", "[color]\nledType=4\n"), link, &error);
    else
        written = store::writeSettings(link, [](QSettings &s) { s.setValue("color/ledType", 4); }, &error);
    QCOMPARE(written, through);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QSettings(real, QSettings::IniFormat).value("color/ledType").toInt(), through ? 4 : 1);
    if (!through)
        QVERIFY2(error.contains("outside its folder"), qPrintable(error));
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), target == "outside" || target == "chain"
                 ? QStringList{"victim.bin"} : QStringList());
}

void TestSharedData::newFilesFollowTheUmask_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("077") << 077 << 0600;
    QTest::newRow("002") << 002 << 0664;
}

void TestSharedData::newFilesFollowTheUmask()
{
    QFETCH(int, umask);
    QFETCH(int, mode);
    const mode_t old = ::umask(mode_t(umask));
    const QString file = setting("p4.bin");
    const bool written = store::writeSettings(file, [](QSettings &s) { s.setValue("a", 1); });
    const QString copy = setting("p5.bin");
    const bool copied = atomicCopy(file, copy);
    ::umask(old);
    QVERIFY(written && copied);
    for (const QString &f : {file, copy}) {
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(f).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), mode);
    }
    // An existing file keeps its own permissions whatever the umask.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(store::writeSettings(file, [](QSettings &s) { s.setValue("a", 2); }));
    QCOMPARE(QFileInfo(file).permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

void TestSharedData::interruptedWritesAreCleanedUp()
{
    // What a write killed between its temporary file and the rename leaves, and what is
    // the user's own and stays.
    writeFile(*dir, "modules/setting/p1.bin", "[color]\nledType=1\n");
    writeFile(*dir, "modules/setting/.p1.bin.Ab12Cd", "[color]\nledType=");
    writeFile(*dir, "modules/setting/.apConfig.bin.Zz9Yy8.Qq1Ww2", "[common]\n");
    writeFile(*dir, "modules/macro/.Macro. 001.bin.k2L3m4", "[config]\n");
    writeFile(*dir, "modules/macro/.hidden.bin", "[config]\nindex=0\n");     // a macro named ".hidden"
    writeFile(*dir, "modules/setting/.notes.txt.Ab12Cd", "mine");           // not a data file
    store::cleanUpInterruptedWrites(modules());
    QCOMPARE(QDir(modules() + "/setting").entryList(QDir::Files | QDir::Hidden),
             (QStringList{".notes.txt.Ab12Cd", "p1.bin"}));
    QCOMPARE(QDir(modules() + "/macro").entryList(QDir::Files | QDir::Hidden), QStringList{".hidden.bin"});
    QCOMPARE(readFile(setting("p1.bin")), QByteArray("[color]\nledType=1\n"));
}

void TestSharedData::locksOfKilledWritesAreCleanedUp_data()
{
    QTest::addColumn<QString>("file"); // under modules/
    QTest::addColumn<bool>("held");    // by a live program (this one), else by one that died
    QTest::addColumn<bool>("removed");
    QTest::newRow("a profile's temporary file's") << "setting/.p1.bin.Ab12Cd.lock" << false << true;
    QTest::newRow("a macro's temporary file's") << "macro/.Macro. 001.bin.k2L3m4.lock" << false << true;
    QTest::newRow("of a temporary file of one") << "setting/.apConfig.bin.Zz9Yy8.Qq1Ww2.lock" << false << true;
    QTest::newRow("held") << "setting/.p1.bin.Ab12Cd.lock" << true << false;
    QTest::newRow("a data file's own") << "setting/p1.bin.lock" << false << false;
    QTest::newRow("no temporary name") << "setting/.p1.bin.lock" << false << false;
    QTest::newRow("not a data file's") << "setting/.notes.txt.Ab12Cd.lock" << false << false;
}

void TestSharedData::locksOfKilledWritesAreCleanedUp()
{
    QFETCH(QString, file);
    QFETCH(bool, held);
    QFETCH(bool, removed);
    const QString path = modules() + '/' + file;
    QLockFile live(path);
    QVERIFY(live.tryLock(0));
    if (!held) {
        // What a program killed while it held the lock leaves: its content, with the pid of
        // a program that has ended.
        QProcess ended;
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted());
        const qint64 pid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray content = f.readAll();
        f.close();
        content = QByteArray::number(pid) + content.mid(content.indexOf('\n'));
        live.unlock();
        writeFile(*dir, "modules/" + file, content);
    }
    store::cleanUpInterruptedWrites(modules());
    QCOMPARE(!QFileInfo::exists(path), removed);
    QCOMPARE(QFileInfo::exists(path + ".rmlock"), false);
}

void TestSharedData::dataHome_data()
{
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected"); // "" = an error
    QTest::newRow("absolute XDG_DATA_HOME") << "/x/data" << "/home/u" << "/x/data";
    QTest::newRow("relative XDG_DATA_HOME is ignored") << "data" << "/home/u" << "/home/u/.local/share";
    QTest::newRow("unset XDG_DATA_HOME") << "" << "/home/u" << "/home/u/.local/share";
    QTest::newRow("unset HOME") << "" << "" << "";
    QTest::newRow("relative HOME") << "" << "u" << "";
    QTest::newRow("unset HOME, absolute XDG_DATA_HOME") << "/x/data" << "" << "/x/data";
}

void TestSharedData::dataHome()
{
    QFETCH(QString, xdg);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    const QByteArray oldHome = qgetenv("HOME");
    xdg.isEmpty() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", xdg.toLocal8Bit());
    home.isEmpty() ? qunsetenv("HOME") : qputenv("HOME", home.toLocal8Bit());
    QString error;
    const QString got = store::userDataHome(&error);
    qputenv("HOME", oldHome);
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(got, expected);
    if (expected.isEmpty())
        QVERIFY2(error.contains("HOME"), qPrintable(error));
    QVERIFY(!got.startsWith("//"));
}

void TestSharedData::ownWritesAreKnown()
{
    const QString file = setting("p6.bin");
    QVERIFY(store::writeSettings(file, [](QSettings &s) { s.setValue("a", 1); }));
    QVERIFY(store::isOwnVersion(file, store::versionOf(file)));
    // Another program's replacement is not this program's version.
    const QString other = writeFile(*dir, "other.bin", "[x]\na=2\n");
    QVERIFY(QFile::remove(file) && QFile::rename(other, file));
    QVERIFY(!store::isOwnVersion(file, store::versionOf(file)));
}

QTEST_GUILESS_MAIN(TestSharedData)
#include "tst_shared_data.moc"
