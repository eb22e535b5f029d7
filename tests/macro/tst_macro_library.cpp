// The macro library over a temporary folder.
#include "macro/macro_library.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(data), qint64(data.size()));
}

// A macro file as another program (or an older version) would have written it.
void writeMacro(const QString &path, int index, const QStringList &lines = {})
{
    QSettings s(path, QSettings::IniFormat);
    s.setValue("config/index", index);
    s.setValue("config/total", lines.size());
    s.setValue("config/repeat", 1);
    s.setValue("config/did", -1);
    for (int i = 0; i < lines.size(); ++i)
        s.setValue(QStringLiteral("macro/%1").arg(i), lines.at(i));
    s.sync();
    QCOMPARE(s.status(), QSettings::NoError);
}

// Makes a folder refuse new entries while it lives: by its permissions for ordinary
// users, by the immutable flag for root (which permissions do not stop). active() is
// false when neither works here.
class FrozenFolder {
public:
    explicit FrozenFolder(const QString &path) : path_(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            chmodded_ = ::chmod(path_.constData(), 0555) == 0;
        } else {
            fd_ = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            int flags = 0;
            if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
            }
        }
        QFile probe(path + QStringLiteral("/probe"));
        active_ = (chmodded_ || immutable_) && !probe.open(QIODevice::WriteOnly);
    }
    ~FrozenFolder()
    {
        if (chmodded_)
            ::chmod(path_.constData(), 0755);
        int flags = 0;
        if (immutable_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    FrozenFolder(const FrozenFolder &) = delete;
    FrozenFolder &operator=(const FrozenFolder &) = delete;
    bool active() const { return active_; }

private:
    QByteArray path_;
    int fd_ = -1;
    bool chmodded_ = false;
    bool immutable_ = false;
    bool active_ = false;
};

} // namespace

class TestMacroLibrary : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void createNamesFirstFreeNumber_data();
    void createNamesFirstFreeNumber();
    void createWritesUnboundMacro();
    void createMakesMissingFolder();
    void createFailsWhereFolderCannotExist();
    void defaultNameGrowsPastThreeDigits();

    void fileNamesListsOnlyMacroFilesSorted();
    void fileNamesListsHiddenFiles();

    void saveReplacesAllLines();
    void saveEmptyListLeavesNoGroup();
    void saveWithoutFileCreatesNothing();
    void saveReportsBoundSlot();
    void linesRoundTrip();
    void saveOverSyntaxErrorSucceeds();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void loadMissingOrDamaged_data();
    void loadMissingOrDamaged();

    void configOfNewMacro();
    void configMissingFile();
    void configDamagedReadsDefaults();
    void setConfigStoresValues();
    void setConfigIgnoresMissingFileAndShortList();

    void removeReportsRemoval();

    void unsafeNamesAreRefused_data();
    void unsafeNamesAreRefused();
    void namesWithDotsAreOrdinary_data();
    void namesWithDotsAreOrdinary();

    void importReplacesMacro();
    void importSameSizeIsSeen();
    void importIntoMissingMacroDoesNothing();
    void failedImportLosesNothing_data();
    void failedImportLosesNothing();
    void exportCopiesBytes();
    void exportReplacesExistingFile();
    void exportOfMissingMacroLeavesTargetAlone();

    void renameKeepsContent();
    void renameOntoExistingDoesNothing();
    void renameMissingDoesNothing();

    void initSlotsKeepsFirstClaimants();
    void initSlotsZeroRemovesAll();
    void initSlotsRecreatesRemovedDefaultName();
    void initSlotsDoesNotOverwriteKeptFile();
    void initSlotsKeepsNonNumericIndex_data();
    void initSlotsKeepsNonNumericIndex();
    void initSlotsCountsHiddenClaimant();

private:
    QString path(const QString &name) const { return dir->path() + "/macro/" + name + ".bin"; }
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MacroLibrary> lib;
};

void TestMacroLibrary::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QVERIFY(QDir(dir->path()).mkdir("macro"));
    lib = std::make_unique<MacroLibrary>(dir->path() + "/macro");
}

void TestMacroLibrary::cleanup()
{
    lib.reset();
    dir.reset();
}

void TestMacroLibrary::createNamesFirstFreeNumber_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty folder") << QStringList() << "Macro. 001";
    QTest::newRow("gap") << QStringList{"Macro. 001", "Macro. 003"} << "Macro. 002";
    QTest::newRow("renamed ones do not count") << QStringList{"Macro. 002", "mine"} << "Macro. 001";
    QTest::newRow("after a run") << QStringList{"Macro. 001", "Macro. 002"} << "Macro. 003";
}

void TestMacroLibrary::createNamesFirstFreeNumber()
{
    QFETCH(QStringList, present);
    QFETCH(QString, expected);
    for (const QString &name : present)
        writeMacro(path(name), -1);
    QCOMPARE(lib->create(), expected);
    QVERIFY(QFile::exists(path(expected)));
}

void TestMacroLibrary::createWritesUnboundMacro()
{
    const QString name = lib->create();
    QSettings s(path(name), QSettings::IniFormat);
    QCOMPARE(s.value("config/index").toString(), QString("-1"));
    QCOMPARE(s.value("config/total").toString(), QString("0"));
    QCOMPARE(s.value("config/repeat").toString(), QString("1"));
    QCOMPARE(s.value("config/did").toString(), QString("-1"));
    QVERIFY(!s.childGroups().contains("macro"));
    QVERIFY(lib->loadLines(name).isEmpty());
}

void TestMacroLibrary::createMakesMissingFolder()
{
    MacroLibrary fresh(dir->path() + "/new/macro");
    QCOMPARE(fresh.create(), QString("Macro. 001"));
    QVERIFY(QFile::exists(dir->path() + "/new/macro/Macro. 001.bin"));
}

void TestMacroLibrary::createFailsWhereFolderCannotExist()
{
    writeAll(dir->path() + "/plain", "not a folder");
    MacroLibrary broken(dir->path() + "/plain");
    QCOMPARE(broken.create(), QString());
    QCOMPARE(readAll(dir->path() + "/plain"), QByteArray("not a folder"));
}

void TestMacroLibrary::defaultNameGrowsPastThreeDigits()
{
    QCOMPARE(MacroLibrary::defaultName(7), QString("Macro. 007"));
    QCOMPARE(MacroLibrary::defaultName(999), QString("Macro. 999"));
    QCOMPARE(MacroLibrary::defaultName(1000), QString("Macro. 1000"));
}

void TestMacroLibrary::fileNamesListsOnlyMacroFilesSorted()
{
    for (const char *n : {"beta", "Alpha", "gamma", "Macro. 001"})
        writeMacro(path(n), -1);
    writeAll(dir->path() + "/macro/export.mc", "x");
    writeAll(dir->path() + "/macro/upper.BIN", "x");
    QVERIFY(QDir(dir->path() + "/macro").mkdir("folder.bin"));
    QCOMPARE(lib->fileNames(), (QStringList{"Alpha.bin", "beta.bin", "gamma.bin", "Macro. 001.bin"}));
}

void TestMacroLibrary::fileNamesListsHiddenFiles()
{
    for (const char *n : {".renamed", "visible"})
        writeMacro(path(n), -1);
    // No name gives these two: "" and "." are refused by every operation.
    writeAll(dir->path() + "/macro/.bin", "x");
    writeAll(dir->path() + "/macro/..bin", "x");
    QCOMPARE(lib->fileNames(), (QStringList{".renamed.bin", "visible.bin"}));
}

void TestMacroLibrary::saveReplacesAllLines()
{
    const QString name = lib->create();
    QVERIFY(lib->saveLines(name, {"A    [Down]", "1000   [Delay]", "A      [Up]"}));
    QVERIFY(lib->saveLines(name, {"B    [Down]", "B      [Up]"}));
    QSettings s(path(name), QSettings::IniFormat);
    QCOMPARE(s.value("config/total").toString(), QString("2"));
    s.beginGroup("macro");
    QCOMPARE(s.childKeys(), (QStringList{"0", "1"}));
    s.endGroup();
    QCOMPARE(lib->loadLines(name), (QStringList{"B    [Down]", "B      [Up]"}));
}

void TestMacroLibrary::saveEmptyListLeavesNoGroup()
{
    const QString name = lib->create();
    QVERIFY(lib->saveLines(name, {"A    [Down]"}));
    QVERIFY(lib->saveLines(name, {}));
    QSettings s(path(name), QSettings::IniFormat);
    QCOMPARE(s.value("config/total").toString(), QString("0"));
    QVERIFY(!s.childGroups().contains("macro"));
    QVERIFY(lib->loadLines(name).isEmpty());
}

void TestMacroLibrary::saveWithoutFileCreatesNothing()
{
    int slot = 99;
    QVERIFY(!lib->saveLines("ghost", {"A    [Down]"}, &slot));
    QVERIFY(!QFile::exists(path("ghost")));
    QCOMPARE(slot, 99);
}

void TestMacroLibrary::saveReportsBoundSlot()
{
    writeMacro(path("bound"), 5);
    int slot = -7;
    QVERIFY(lib->saveLines("bound", {"A    [Down]"}, &slot));
    QCOMPARE(slot, 5);
    const QString fresh = lib->create();
    QVERIFY(lib->saveLines(fresh, {}, &slot));
    QCOMPARE(slot, -1);
}

void TestMacroLibrary::linesRoundTrip()
{
    // Key names hold the characters that INI files treat specially.
    const QStringList lines{",<    [Down]", ";:      [Up]", "=+    [Down]", "\\|    [Down]", "\"'      [Up]",
                            "@Variant    [Down]", "  leading    [Down]", "[{    [Down]", "键    [Down]",
                            "#    [Down]", "", "0"};
    const QString name = lib->create();
    QVERIFY(lib->saveLines(name, lines));
    QCOMPARE(lib->loadLines(name), lines);
}

// A file whose old content has a syntax error (a section header left open).
const QByteArray kBrokenMacro = "[config]\nindex=3\ntotal=1\n[macro\n0=x\n";

void TestMacroLibrary::saveOverSyntaxErrorSucceeds()
{
    writeAll(path("broken"), kBrokenMacro);
    int slot = -1;
    const QStringList lines{"A    [Down]", "500   [Delay]", "A      [Up]"};
    QVERIFY(lib->saveLines("broken", lines, &slot));
    QCOMPARE(slot, 3);
    QCOMPARE(lib->loadLines("broken"), lines);
    // A second save, now over a clean file.
    QVERIFY(lib->saveLines("broken", {"B    [Down]"}));
    QCOMPARE(lib->loadLines("broken"), QStringList{"B    [Down]"});
}

void TestMacroLibrary::failedWriteIsReported_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("clean file") << QByteArray("[config]\nindex=3\ntotal=1\n[macro]\n0=x\n");
    QTest::newRow("file with a syntax error") << kBrokenMacro;
}

void TestMacroLibrary::failedWriteIsReported()
{
    // The file is replaced through a new file beside it, which a frozen folder refuses.
    QFETCH(QByteArray, content);
    writeAll(path("stuck"), content);
    bool saved = true;
    {
        const FrozenFolder frozen(dir->path() + "/macro");
        if (!frozen.active())
            QSKIP("This file system cannot refuse a write here");
        saved = lib->saveLines("stuck", {"A    [Down]", "A      [Up]"});
    }
    QVERIFY(!saved);
    QCOMPARE(readAll(path("stuck")), content);
}

void TestMacroLibrary::loadMissingOrDamaged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("total missing") << QByteArray("[macro]\n0=A    [Down]\n") << QStringList();
    QTest::newRow("total not a number") << QByteArray("[config]\ntotal=two\n[macro]\n0=x\n") << QStringList();
    QTest::newRow("negative total") << QByteArray("[config]\ntotal=-3\n") << QStringList();
    QTest::newRow("missing lines read as 0")
        << QByteArray("[config]\ntotal=3\n[macro]\n1=\"B      [Up]\"\n") << QStringList{"0", "B      [Up]", "0"};
    QTest::newRow("not an INI file") << QByteArray("\x01\x02\xff garbage") << QStringList();
}

void TestMacroLibrary::loadMissingOrDamaged()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    QVERIFY(lib->loadLines("absent").isEmpty());
    writeAll(path("damaged"), content);
    QCOMPARE(lib->loadLines("damaged"), lines);
}

void TestMacroLibrary::configOfNewMacro()
{
    QCOMPARE(lib->loadConfig(lib->create()), (QVariantList{-1, 1}));
}

void TestMacroLibrary::configMissingFile()
{
    QVERIFY(lib->loadConfig("absent").isEmpty());
}

void TestMacroLibrary::configDamagedReadsDefaults()
{
    // A present index that is not a number reads as 0, as the files' original reader took
    // it; only a missing one means "bound to none".
    writeAll(path("damaged"), "[config]\nindex=abc\nrepeat=\n");
    QCOMPARE(lib->loadConfig("damaged"), (QVariantList{0, 1}));
    writeAll(path("listed"), "[config]\nindex=1, 2\nrepeat=3\n");
    QCOMPARE(lib->loadConfig("listed"), (QVariantList{0, 3}));
    writeAll(path("no index"), "[config]\nrepeat=2\n");
    QCOMPARE(lib->loadConfig("no index"), (QVariantList{-1, 2}));
}

void TestMacroLibrary::setConfigStoresValues()
{
    const QString name = lib->create();
    QVERIFY(lib->setConfig(name, {4, 2}, 3u));
    QCOMPARE(lib->loadConfig(name), (QVariantList{4, 2}));
    QSettings s(path(name), QSettings::IniFormat);
    QCOMPARE(s.value("config/did").toString(), QString("3"));
    QCOMPARE(s.value("config/total").toString(), QString("0"));
}

void TestMacroLibrary::setConfigIgnoresMissingFileAndShortList()
{
    QVERIFY(!lib->setConfig("absent", {1, 1}, 0u));
    QVERIFY(!QFile::exists(path("absent")));
    const QString name = lib->create();
    const QByteArray before = readAll(path(name));
    QVERIFY(!lib->setConfig(name, {3}, 0u));
    QCOMPARE(readAll(path(name)), before);
}

void TestMacroLibrary::removeReportsRemoval()
{
    const QString name = lib->create();
    QVERIFY(lib->remove(name));
    QVERIFY(!QFile::exists(path(name)));
    QVERIFY(!lib->remove(name));
}

void TestMacroLibrary::unsafeNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("parent") << QString("../outside");
    QTest::newRow("dot dot alone") << QString("..");
    QTest::newRow("sub folder") << QString("sub/inner");
    QTest::newRow("absolute") << QString("/tmp/x");
    QTest::newRow("backslash") << QString("..\\outside");
    QTest::newRow("nul") << QString("out") + QChar(u'\0') + QString("side");
    QTest::newRow("dot alone") << QString(".");
}

void TestMacroLibrary::unsafeNamesAreRefused()
{
    QFETCH(QString, name);
    QVERIFY(!MacroLibrary::isSafeName(name));
    QVERIFY(lib->filePath(name).isEmpty());

    // Files that a name escaping the folder could reach.
    QVERIFY(QDir(dir->path() + "/macro").mkdir("sub"));
    const QStringList reachable{dir->path() + "/outside.bin", dir->path() + "/macro/sub/inner.bin",
                                dir->path() + "/macro/a..b.bin", dir->path() + "/macro/out.bin"};
    for (const QString &p : reachable)
        writeMacro(p, 2, {"A    [Down]"});
    const QString good = lib->create();
    QVERIFY(lib->saveLines(good, {"B    [Down]"}));
    QMap<QString, QByteArray> before;
    for (const QString &p : reachable)
        before[p] = readAll(p);
    before[path(good)] = readAll(path(good));
    const QString exchange = dir->path() + "/exchange.mc";
    writeAll(exchange, "[config]\nindex=9\n");

    QVERIFY(!lib->exists(name));
    QVERIFY(lib->loadLines(name).isEmpty());
    QVERIFY(lib->loadConfig(name).isEmpty());
    QVERIFY(!lib->saveLines(name, {"C    [Down]"}));
    QVERIFY(!lib->setConfig(name, {1, 1}, 0u));
    QVERIFY(!lib->importFrom(name, exchange));
    QVERIFY(!lib->exportTo(name, dir->path() + "/exported.mc"));
    QVERIFY(!lib->rename(name, "taken"));
    QVERIFY(!lib->rename(good, name));
    QVERIFY(!lib->remove(name));

    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(readAll(it.key()), it.value());
    QVERIFY(!QFile::exists(dir->path() + "/exported.mc"));
    QVERIFY(!QFile::exists(path("taken")));
}

void TestMacroLibrary::importReplacesMacro()
{
    const QString name = lib->create();
    QVERIFY(lib->saveLines(name, {"A    [Down]"}));
    const QString exchange = dir->path() + "/in.mc";
    writeMacro(exchange, 6, {"B    [Down]", "500   [Delay]", "B      [Up]"});
    QVERIFY(lib->importFrom(name, exchange));
    QCOMPARE(readAll(path(name)), readAll(exchange));
    QCOMPARE(lib->loadLines(name), (QStringList{"B    [Down]", "500   [Delay]", "B      [Up]"}));
    QCOMPARE(lib->loadConfig(name), (QVariantList{6, 1}));
}

void TestMacroLibrary::importSameSizeIsSeen()
{
    // Same length as what the library just wrote: the settings cache must not hide it.
    const QString name = lib->create();
    QVERIFY(lib->saveLines(name, {"A    [Down]"}));
    QCOMPARE(lib->loadLines(name), QStringList{"A    [Down]"});
    QByteArray other = readAll(path(name));
    other.replace("A    [Down]", "B    [Down]");
    const QString exchange = dir->path() + "/same.mc";
    writeAll(exchange, other);
    QVERIFY(lib->importFrom(name, exchange));
    QCOMPARE(lib->loadLines(name), QStringList{"B    [Down]"});
}

void TestMacroLibrary::importIntoMissingMacroDoesNothing()
{
    const QString exchange = dir->path() + "/in.mc";
    writeMacro(exchange, 1, {"A    [Down]"});
    QVERIFY(!lib->importFrom("absent", exchange));
    QVERIFY(!QFile::exists(path("absent")));
}

void TestMacroLibrary::failedImportLosesNothing_data()
{
    QTest::addColumn<QString>("source"); // relative to the temporary folder
    QTest::newRow("source vanished") << "gone.mc";
    QTest::newRow("source is a folder") << "folder.mc";
    QTest::newRow("no source") << "";
}

void TestMacroLibrary::failedImportLosesNothing()
{
    QFETCH(QString, source);
    QVERIFY(QDir(dir->path()).mkdir("folder.mc"));
    const QString name = lib->create();
    QVERIFY(lib->saveLines(name, {"A    [Down]", "A      [Up]"}));
    const QByteArray before = readAll(path(name));
    QVERIFY(!lib->importFrom(name, source.isEmpty() ? QString() : dir->path() + "/" + source));
    QCOMPARE(readAll(path(name)), before);
    QCOMPARE(lib->loadLines(name), (QStringList{"A    [Down]", "A      [Up]"}));
    // No temporary copy is left beside the macros.
    QCOMPARE(QDir(dir->path() + "/macro").entryList(QDir::Files | QDir::Hidden), QStringList{name + ".bin"});
}

void TestMacroLibrary::exportCopiesBytes()
{
    const QString name = lib->create();
    QVERIFY(lib->saveLines(name, {"A    [Down]"}));
    QVERIFY(lib->exportTo(name, dir->path() + "/out.mc"));
    QCOMPARE(readAll(dir->path() + "/out.mc"), readAll(path(name)));
}

void TestMacroLibrary::exportReplacesExistingFile()
{
    const QString name = lib->create();
    writeAll(dir->path() + "/out.mc", "older export, longer than the macro file itself ...........................");
    QVERIFY(lib->exportTo(name, dir->path() + "/out.mc"));
    QCOMPARE(readAll(dir->path() + "/out.mc"), readAll(path(name)));
}

void TestMacroLibrary::exportOfMissingMacroLeavesTargetAlone()
{
    writeAll(dir->path() + "/out.mc", "keep me");
    QVERIFY(!lib->exportTo("absent", dir->path() + "/out.mc"));
    QCOMPARE(readAll(dir->path() + "/out.mc"), QByteArray("keep me"));
    // A target folder that does not exist fails without leaving anything behind.
    const QString name = lib->create();
    QVERIFY(!lib->exportTo(name, dir->path() + "/nowhere/out.mc"));
    QVERIFY(!QFile::exists(dir->path() + "/nowhere"));
}

void TestMacroLibrary::renameKeepsContent()
{
    writeMacro(path("old"), 3, {"A    [Down]"});
    const QByteArray before = readAll(path("old"));
    QVERIFY(lib->rename("old", "My macro"));
    QVERIFY(!QFile::exists(path("old")));
    QCOMPARE(readAll(path("My macro")), before);
    QCOMPARE(lib->loadConfig("My macro"), (QVariantList{3, 1}));
}

void TestMacroLibrary::renameOntoExistingDoesNothing()
{
    writeMacro(path("one"), 1, {"A    [Down]"});
    writeMacro(path("two"), 2, {"B    [Down]"});
    const QByteArray one = readAll(path("one"));
    const QByteArray two = readAll(path("two"));
    QVERIFY(!lib->rename("one", "two"));
    QCOMPARE(readAll(path("one")), one);
    QCOMPARE(readAll(path("two")), two);
}

void TestMacroLibrary::renameMissingDoesNothing()
{
    QVERIFY(!lib->rename("absent", "new"));
    QVERIFY(!QFile::exists(path("new")));
}

void TestMacroLibrary::initSlotsKeepsFirstClaimants()
{
    writeMacro(path("a"), 0, {"A    [Down]"});
    writeMacro(path("b"), 0);
    writeMacro(path("c"), 7);
    writeMacro(path("d"), -1);
    const QByteArray a = readAll(path("a"));
    for (const char *n : {"b", "c", "d"})
        QTest::ignoreMessage(QtDebugMsg, qPrintable("REMOVE: " + path(n)));
    lib->initSlots(3);
    QCOMPARE(lib->fileNames(), (QStringList{"a.bin", "Macro. 002.bin", "Macro. 003.bin"}));
    QCOMPARE(readAll(path("a")), a);
    QCOMPARE(lib->loadConfig("Macro. 002"), (QVariantList{1, 1}));
    QCOMPARE(lib->loadConfig("Macro. 003"), (QVariantList{2, 1}));
    QSettings s(path("Macro. 002"), QSettings::IniFormat);
    QCOMPARE(s.value("config/total").toString(), QString("0"));
    QCOMPARE(s.value("config/did").toString(), QString("-1"));
}

void TestMacroLibrary::initSlotsZeroRemovesAll()
{
    writeMacro(path("a"), 0);
    writeMacro(path("b"), -1);
    QTest::ignoreMessage(QtDebugMsg, qPrintable("REMOVE: " + path("a")));
    QTest::ignoreMessage(QtDebugMsg, qPrintable("REMOVE: " + path("b")));
    lib->initSlots(0);
    QVERIFY(lib->fileNames().isEmpty());
}

void TestMacroLibrary::initSlotsRecreatesRemovedDefaultName()
{
    // An unbound "Macro. 002" is removed; the file made for slot 1 under that name must
    // not inherit its old lines.
    writeMacro(path("Macro. 001"), 0);
    writeMacro(path("Macro. 002"), -1, {"A    [Down]", "A      [Up]"});
    QCOMPARE(lib->loadLines("Macro. 002").size(), 2);
    QTest::ignoreMessage(QtDebugMsg, qPrintable("REMOVE: " + path("Macro. 002")));
    lib->initSlots(2);
    QCOMPARE(lib->loadConfig("Macro. 002"), (QVariantList{1, 1}));
    QVERIFY(lib->loadLines("Macro. 002").isEmpty());
    QSettings s(path("Macro. 002"), QSettings::IniFormat);
    QVERIFY(!s.childGroups().contains("macro"));
}

void TestMacroLibrary::initSlotsDoesNotOverwriteKeptFile()
{
    // "Macro. 001" was imported with slot 2; slot 0 must get a file of its own.
    writeMacro(path("Macro. 001"), 2, {"A    [Down]"});
    writeMacro(path("Macro. 002"), 1, {"B    [Down]"});
    const QByteArray kept1 = readAll(path("Macro. 001"));
    const QByteArray kept2 = readAll(path("Macro. 002"));
    lib->initSlots(3);
    QCOMPARE(readAll(path("Macro. 001")), kept1);
    QCOMPARE(readAll(path("Macro. 002")), kept2);
    QCOMPARE(lib->fileNames(), (QStringList{"Macro. 001.bin", "Macro. 002.bin", "Macro. 003.bin"}));
    QCOMPARE(lib->loadConfig("Macro. 003"), (QVariantList{0, 1}));

    // Every slot is claimed exactly once.
    QList<int> claimed;
    for (const QString &file : lib->fileNames())
        claimed << lib->loadConfig(file.chopped(4)).at(0).toInt();
    std::sort(claimed.begin(), claimed.end());
    QCOMPARE(claimed, (QList<int>{0, 1, 2}));
}

void TestMacroLibrary::initSlotsKeepsNonNumericIndex_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("kept"); // as the claimant of slot 0
    QTest::newRow("word") << QByteArray("index=zero\n") << true;
    QTest::newRow("empty") << QByteArray("index=\n") << true;
    QTest::newRow("list") << QByteArray("index=1, 2\n") << true;
    QTest::newRow("hexadecimal") << QByteArray("index=0x01\n") << true;
    QTest::newRow("missing") << QByteArray("total=0\n") << false;
}

void TestMacroLibrary::initSlotsKeepsNonNumericIndex()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, kept);
    writeAll(path("odd"), "[config]\n" + config + "[macro]\n0=A    [Down]\n");
    const QByteArray before = readAll(path("odd"));
    if (!kept)
        QTest::ignoreMessage(QtDebugMsg, qPrintable("REMOVE: " + path("odd")));
    lib->initSlots(2);
    if (kept) {
        QCOMPARE(readAll(path("odd")), before);
        QCOMPARE(lib->fileNames(), (QStringList{"Macro. 002.bin", "odd.bin"}));
        QCOMPARE(lib->loadConfig("Macro. 002"), (QVariantList{1, 1}));
    } else {
        QCOMPARE(lib->fileNames(), (QStringList{"Macro. 001.bin", "Macro. 002.bin"}));
        QCOMPARE(lib->loadConfig("Macro. 001"), (QVariantList{0, 1}));
    }
}

void TestMacroLibrary::initSlotsCountsHiddenClaimant()
{
    // A macro renamed to a hidden name still holds its slot: no second file for it.
    writeMacro(path(".mine"), 0, {"A    [Down]"});
    const QByteArray before = readAll(path(".mine"));
    lib->initSlots(2);
    QCOMPARE(readAll(path(".mine")), before);
    QCOMPARE(lib->fileNames(), (QStringList{".mine.bin", "Macro. 002.bin"}));
    QCOMPARE(lib->loadConfig("Macro. 002"), (QVariantList{1, 1}));
}

void TestMacroLibrary::namesWithDotsAreOrdinary_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("dots inside") << QString("Combo..v2");
    QTest::newRow("leading dots") << QString("..x");
    QTest::newRow("trailing dots") << QString("x..");
    QTest::newRow("three dots") << QString("...");
    QTest::newRow("hidden") << QString(".quiet");
}

void TestMacroLibrary::namesWithDotsAreOrdinary()
{
    QFETCH(QString, name);
    QVERIFY(MacroLibrary::isSafeName(name));
    QCOMPARE(lib->filePath(name), path(name));
    // A file copied in from elsewhere: listed, read, saved, configured and deleted.
    writeMacro(path(name), 3, {"A    [Down]"});
    QVERIFY(lib->fileNames().contains(name + ".bin"));
    QCOMPARE(lib->loadLines(name), QStringList{"A    [Down]"});
    int slot = -1;
    QVERIFY(lib->saveLines(name, {"B    [Down]", "B      [Up]"}, &slot));
    QCOMPARE(slot, 3);
    QCOMPARE(lib->loadLines(name), (QStringList{"B    [Down]", "B      [Up]"}));
    QVERIFY(lib->setConfig(name, {4, 2}, 0u));
    QCOMPARE(lib->loadConfig(name), (QVariantList{4, 2}));
    // Renamed away and back.
    QVERIFY(lib->rename(name, "plain"));
    QVERIFY(lib->rename("plain", name));
    QVERIFY(lib->remove(name));
    QVERIFY(!QFile::exists(path(name)));
    QVERIFY(!QFile::exists(path("plain")));
}

QTEST_GUILESS_MAIN(TestMacroLibrary)
#include "tst_macro_library.moc"
