// The readers and writers of the stored data: application settings, hardware definition,
// key-code table, language files, and the atomic replacement of files.
#include "store/ap_config.h"
#include "store/atomic_file.h"
#include "store/hw_def.h"
#include "store/key_codes.h"
#include "store/help_page.h"
#include "store/languages.h"
#include "store_test_support.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using storetest::readFile;
using storetest::writeFile;

namespace {

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QVariantList texts(const QStringList &list)
{
    QVariantList out;
    for (const QString &s : list)
        out.append(s);
    return out;
}

} // namespace

class TestStoreFiles : public QObject {
    Q_OBJECT

private slots:
    // Application settings
    void loadApConfig_data();
    void loadApConfig();
    void saveApConfig_shorterListKeepsHiddenKeys();
    void saveApConfig_leavesNameAndProductNames();
    void saveApConfig_liveObjectReadsWhatTheFileHolds();
    void windowTitle_data();
    void windowTitle();
    void productNames_data();
    void productNames();
    void resetApConfig_restoresFactoryCopy_data();
    void resetApConfig_restoresFactoryCopy();
    void resetApConfig_pendingChangesDoNotReachRestoredFile();
    void resetApConfig_missingFactoryKeepsSettings_data();
    void resetApConfig_missingFactoryKeepsSettings();
    void skinShow_data();
    void skinShow();
    void resolveWebAddress_data();
    void resolveWebAddress();

    // Writing files
    void atomicCopy_replacesTargetByRename();
    void atomicCopy_settingsReadTheNewContent();
    void atomicCopy_failureKeepsTarget_data();
    void atomicCopy_failureKeepsTarget();
    void settingsWriteReplacesFileByRename();

    // Hardware definition
    void limits_data();
    void limits();
    void loadHWDef_data();
    void loadHWDef();
    void loadHWDef_hugeTotalIsCheap();

    // Key-code table
    void keyNameMap_data();
    void keyNameMap();
    void usbLists_keepFileTexts();
    void keyCodeForName_unknownIsZero();

    // Languages
    void displayName_data();
    void displayName();
    void languageLocale_data();
    void languageLocale();
    void languageLocale_everyNamedLanguage();
    void chkLanguages_listsFilesByDisplayName();
    void chkLanguages_emptyOrMissingFolder();
    void languageOwnName_data();
    void languageOwnName();
    void helpPageFile_data();
    void helpPageFile();
    void helpPageBody_data();
    void helpPageBody();
    void readLanguage_data();
    void readLanguage();
    void loadLanguage_rejectsPaths();
};

// ---- application settings ---------------------------------------------------------------

void TestStoreFiles::loadApConfig_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariantList>("expected");

    QByteArray many = "[common]\ntotal=3\n";
    for (int i = 0; i < 32; ++i)
        many += QByteArray::number(i) + "=v" + QByteArray::number(i) + "\n";
    QTest::newRow("total shorter than keys") << many << QVariantList{"v0", "v1", "v2"};
    QTest::newRow("missing position gives 0")
        << QByteArray("[common]\ntotal=5\n0=a\n1=b\n2=c\n3=d\n") << QVariantList{"a", "b", "c", "d", 0};
    QTest::newRow("no total") << QByteArray("[common]\n0=a\n") << QVariantList{};
    QTest::newRow("negative total") << QByteArray("[common]\ntotal=-3\n0=a\n") << QVariantList{};
    QTest::newRow("total not a number") << QByteArray("[common]\ntotal=x\n0=a\n") << QVariantList{};
    QTest::newRow("comma text comes back as a list")
        << QByteArray("[common]\ntotal=2\n0=file:a, b.png\n1=1\n")
        << QVariantList{QStringList{"file:a", "b.png"}, "1"};
    QTest::newRow("quoted comma text stays a text")
        << QByteArray("[common]\ntotal=1\n0=\"file:a, b.png\"\n") << QVariantList{"file:a, b.png"};
    QTest::newRow("empty value") << QByteArray("[common]\ntotal=1\n0=\n") << QVariantList{""};
    QTest::newRow("missing file") << QByteArray() << QVariantList{};
}

void TestStoreFiles::loadApConfig()
{
    QFETCH(QByteArray, file);
    QFETCH(QVariantList, expected);
    QTemporaryDir dir;
    const QString path = file.isNull() ? dir.filePath("apConfig.bin") : writeFile(dir, "apConfig.bin", file);
    QSettings settings(path, QSettings::IniFormat);
    const QVariantList list = store::loadApConfig(settings);
    QCOMPARE(list, expected);
    if (!expected.isEmpty() && expected.last() == QVariant(0))
        QCOMPARE(list.last().typeId(), QMetaType::Int); // a number, not the text "0"
}

void TestStoreFiles::saveApConfig_shorterListKeepsHiddenKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("apConfig.bin");
    QVariantList forty, thirtyTwo;
    for (int i = 0; i < 40; ++i)
        forty << QStringLiteral("old%1").arg(i);
    for (int i = 0; i < 32; ++i)
        thirtyTwo << i;
    {
        QSettings settings(path, QSettings::IniFormat);
        store::saveApConfig(settings, forty);
        store::saveApConfig(settings, thirtyTwo);
    }
    QSettings reread(path, QSettings::IniFormat);
    QCOMPARE(reread.value("common/total").toInt(), 32);
    QCOMPARE(reread.value("common/39").toString(), QStringLiteral("old39"));
    const QVariantList list = store::loadApConfig(reread);
    QCOMPARE(list.size(), 32);
    QCOMPARE(list.at(31).toString(), QStringLiteral("31"));
}

void TestStoreFiles::saveApConfig_leavesNameAndProductNames()
{
    QTemporaryDir dir;
    const QString path =
        writeFile(dir, "apConfig.bin", "[common]\nname=R5-UDOROVIV\nproduct_name=R5, R6\ntotal=1\n0=1\n");
    {
        QSettings settings(path, QSettings::IniFormat);
        store::saveApConfig(settings, {1, 2, 3});
    }
    QSettings reread(path, QSettings::IniFormat);
    QCOMPARE(readWindowTitle(path), QStringLiteral("R5-UDOROVIV"));
    QCOMPARE(readProductNames(reread), (QStringList{"R5", "R6"}));
    QCOMPARE(store::loadApConfig(reread), (QVariantList{"1", "2", "3"}));
}

void TestStoreFiles::saveApConfig_liveObjectReadsWhatTheFileHolds()
{
    // The file is replaced at once, and the object that wrote it reads the values as the
    // next start will: as texts.
    QTemporaryDir dir;
    const QString path = dir.filePath("apConfig.bin");
    const QVariantList written{1, true, QStringLiteral("file:/p.png")};
    {
        QSettings settings(path, QSettings::IniFormat);
        QVERIFY(store::saveApConfig(settings, written));
        QCOMPARE(store::loadApConfig(settings), (QVariantList{"1", "true", "file:/p.png"}));
        QVERIFY(store::saveApConfig(settings, {2}));
        QCOMPARE(store::loadApConfig(settings), (QVariantList{"2"}));
        QCOMPARE(settings.value("common/1").toString(), QStringLiteral("true")); // hidden by total, kept
    }
    QSettings reread(path, QSettings::IniFormat);
    QCOMPARE(store::loadApConfig(reread), (QVariantList{"2"}));
}

void TestStoreFiles::windowTitle_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("present") << QByteArray("[common]\nname=R5-UDOROVIV\n") << "R5-UDOROVIV";
    QTest::newRow("absent key") << QByteArray("[common]\ntotal=0\n") << "";
    QTest::newRow("missing file") << QByteArray() << "";
    QTest::newRow("unquoted comma reads as a list, no title") << QByteArray("[common]\nname=a, b\n") << "";
    QTest::newRow("utf-8") << QByteArray("[common]\nname=键盘\n") << QString::fromUtf8("键盘");
}

void TestStoreFiles::windowTitle()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString path = file.isNull() ? dir.filePath("apConfig.bin") : writeFile(dir, "apConfig.bin", file);
    QCOMPARE(readWindowTitle(path), title);
    QVERIFY(!file.isNull() || !QFile::exists(path)); // reading creates nothing
}

void TestStoreFiles::productNames_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("list") << QByteArray("[common]\nproduct_name=R5-UDOROVIV, R6\n") << QStringList{"R5-UDOROVIV", "R6"};
    // Qt 6 would split a single text into characters if asked for a generic list.
    QTest::newRow("single value is one name") << QByteArray("[common]\nproduct_name=R5-UDOROVIV\n")
                                              << QStringList{"R5-UDOROVIV"};
    QTest::newRow("quoted comma is one name") << QByteArray("[common]\nproduct_name=\"R5, black\"\n")
                                              << QStringList{"R5, black"};
    QTest::newRow("absent") << QByteArray("[common]\nname=x\n") << QStringList{};
}

void TestStoreFiles::productNames()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    QSettings settings(writeFile(dir, "apConfig.bin", file), QSettings::IniFormat);
    QCOMPARE(readProductNames(settings), names);
}

namespace {

const QByteArray kUserSettings = "[common]\nname=R5-UDOROVIV\ntotal=2\n0=1\n1=2\n";
const QByteArray kFactorySettings = "[common]\nname=R5-UDOROVIV\ntotal=3\n0=1\n1=1\n2=0\n";

} // namespace

void TestStoreFiles::resetApConfig_restoresFactoryCopy_data()
{
    QTest::addColumn<QByteArray>("userFile");
    QTest::newRow("other size") << kUserSettings;
    // Same size as the factory copy: the restored file must not be taken for the old one.
    QTest::newRow("same size") << QByteArray(kFactorySettings).replace("2=0", "2=5");
}

void TestStoreFiles::resetApConfig_restoresFactoryCopy()
{
    QFETCH(QByteArray, userFile);
    QTemporaryDir dir;
    const QString user = writeFile(dir, "setting/apConfig.bin", userFile);
    const QString factory = writeFile(dir, "setting/apConfigD.bin", kFactorySettings);
    QObject owner;
    auto *settings = new QSettings(user, QSettings::IniFormat, &owner);
    QVERIFY(!store::loadApConfig(*settings).isEmpty());
    bool ok = false;
    QSettings *restored = store::resetApConfig(settings, user, factory, &owner, &ok);
    QVERIFY(ok);
    QVERIFY(restored);
    QCOMPARE(restored->parent(), &owner);
    QCOMPARE(readFile(user), kFactorySettings);
    QCOMPARE(store::loadApConfig(*restored), (QVariantList{"1", "1", "0"}));
    QCOMPARE(readFile(factory), kFactorySettings); // the factory copy stays
}

void TestStoreFiles::resetApConfig_pendingChangesDoNotReachRestoredFile()
{
    QTemporaryDir dir;
    const QString user = writeFile(dir, "setting/apConfig.bin", kUserSettings);
    const QString factory = writeFile(dir, "setting/apConfigD.bin", kFactorySettings);
    auto *settings = new QSettings(user, QSettings::IniFormat);
    store::saveApConfig(*settings, {9, 9, 9, 9, 9}); // not yet written to disk
    bool ok = false;
    QSettings *restored = store::resetApConfig(settings, user, factory, nullptr, &ok);
    QVERIFY(ok);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(store::loadApConfig(*restored), (QVariantList{"1", "1", "0"}));
    delete restored;
    QCOMPARE(readFile(user), kFactorySettings);
}

void TestStoreFiles::resetApConfig_missingFactoryKeepsSettings_data()
{
    QTest::addColumn<QString>("factoryKind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a folder") << "folder";
}

void TestStoreFiles::resetApConfig_missingFactoryKeepsSettings()
{
    QFETCH(QString, factoryKind);
    QTemporaryDir dir;
    const QString user = writeFile(dir, "setting/apConfig.bin", kUserSettings);
    const QString factory = dir.filePath("setting/apConfigD.bin");
    if (factoryKind == "folder")
        QVERIFY(QDir().mkpath(factory));
    auto *settings = new QSettings(user, QSettings::IniFormat);
    store::saveApConfig(*settings, {7});
    bool ok = true;
    QSettings *result = store::resetApConfig(settings, user, factory, nullptr, &ok);
    QVERIFY(!ok);
    QCOMPARE(result, settings); // nothing released
    QCOMPARE(store::loadApConfig(*result), QVariantList{7});
    delete result;
    QSettings reread(user, QSettings::IniFormat);
    QCOMPARE(store::loadApConfig(reread), QVariantList{"7"}); // the user's change survived
}

void TestStoreFiles::skinShow_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no img folder") << QStringList{} << QStringList{} << false;
    QTest::newRow("one skin") << QStringList{"img/skin1"} << QStringList{} << false;
    QTest::newRow("one skin and files") << QStringList{"img/skin1"} << QStringList{"img/a.png", "img/b"} << false;
    QTest::newRow("two skins") << QStringList{"img/skin1", "img/skin2"} << QStringList{} << true;
    QTest::newRow("three skins") << QStringList{"img/skin1", "img/skin2", "img/x"} << QStringList{} << true;
}

void TestStoreFiles::skinShow()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    for (const QString &f : folders)
        QVERIFY(QDir(dir.path()).mkpath(f));
    for (const QString &f : files)
        writeFile(dir, f, "x");
    QCOMPARE(store::isSkinShow(dir.filePath("img")), shown);
}

void TestStoreFiles::resolveWebAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("relative help page") << "file:modules/help/index.html"
                                        << QUrl::fromLocalFile("/opt/r5/modules/help/index.html");
    QTest::newRow("absolute file") << "file:///usr/share/doc/x.html" << QUrl::fromLocalFile("/usr/share/doc/x.html");
    QTest::newRow("web address") << "https://example.org/r5" << QUrl("https://example.org/r5");
}

void TestStoreFiles::resolveWebAddress()
{
    QFETCH(QString, address);
    QFETCH(QUrl, url);
    QCOMPARE(store::resolveWebAddress(address, "/opt/r5"), url);
}

// ---- writing files ----------------------------------------------------------------------

void TestStoreFiles::atomicCopy_replacesTargetByRename()
{
    QTemporaryDir dir;
    const QString source = writeFile(dir, "source.bin", "new content");
    const QString target = writeFile(dir, "target.bin", "old content");
    // A second name for the old file: a copy written in place would change it too.
    QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath("old.bin")).constData()) == 0);
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0640) == 0);
    QString error;
    QVERIFY2(atomicCopy(source, target, &error), qPrintable(error));
    QCOMPARE(readFile(target), QByteArray("new content"));
    QCOMPARE(readFile(dir.filePath("old.bin")), QByteArray("old content"));
    QCOMPARE(modeOf(target), mode_t(0640)); // the file keeps its permissions
    // No temporary file is left beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    // Copying a file onto itself keeps it.
    QVERIFY(atomicCopy(target, target));
    QCOMPARE(readFile(target), QByteArray("new content"));
}

void TestStoreFiles::atomicCopy_settingsReadTheNewContent()
{
    // QSettings re-reads a file it has seen only when size or time changed; a replacement of
    // equal size must still be seen.
    QTemporaryDir dir;
    for (int round = 0; round < 20; ++round) {
        const QString target = writeFile(dir, QStringLiteral("p%1.bin").arg(round), "[a]\nk=1\n");
        const QDateTime before = QFileInfo(target).lastModified();
        {
            QSettings cached(target, QSettings::IniFormat);
            QCOMPARE(cached.value("a/k").toString(), QStringLiteral("1"));
        }
        const QString source = writeFile(dir, "s.bin", "[a]\nk=2\n");
        QVERIFY(atomicCopy(source, target));
        QVERIFY(QFileInfo(target).lastModified() != before);
        QSettings reread(target, QSettings::IniFormat);
        QCOMPARE(reread.value("a/k").toString(), QStringLiteral("2"));
    }
}

void TestStoreFiles::atomicCopy_failureKeepsTarget_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("missing source") << "missing.bin" << "target.bin";
    QTest::newRow("source is a folder") << "folder" << "target.bin";
    QTest::newRow("target folder missing") << "source.bin" << "nowhere/target.bin";
    QTest::newRow("target is a folder") << "source.bin" << "folder";
    QTest::newRow("empty source name") << "" << "target.bin";
}

void TestStoreFiles::atomicCopy_failureKeepsTarget()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QTemporaryDir dir;
    writeFile(dir, "source.bin", "new");
    writeFile(dir, "target.bin", "old");
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString error;
    QVERIFY(!atomicCopy(source.isEmpty() ? QString() : dir.filePath(source), dir.filePath(target), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(dir.filePath("target.bin")), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestStoreFiles::settingsWriteReplacesFileByRename()
{
    // The settings files are written by QSettings; in this Qt it writes a temporary file and
    // renames it over the old one, so a crash mid-write cannot leave half a file.
    QTemporaryDir dir;
    const QString path = writeFile(dir, "apConfig.bin", kUserSettings);
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("old.bin")).constData()) == 0);
    const ino_t before = inodeOf(path);
    {
        QSettings settings(path, QSettings::IniFormat);
        QVERIFY(settings.isAtomicSyncRequired());
        store::saveApConfig(settings, {5});
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    QVERIFY(inodeOf(path) != before);
    QCOMPARE(readFile(dir.filePath("old.bin")), kUserSettings);
    QSettings reread(path, QSettings::IniFormat);
    QCOMPARE(store::loadApConfig(reread), QVariantList{"5"});
}

// ---- hardware definition ----------------------------------------------------------------

void TestStoreFiles::limits_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("macros");
    QTest::addColumn<int>("profiles");
    QTest::newRow("missing file") << QByteArray() << 0 << 0 << 0;
    QTest::newRow("missing keys") << QByteArray("[common]\n") << 0 << 0 << 0;
    QTest::newRow("plain") << QByteArray("[common]\nkbLayoutType=1\nmaxMacro=16\nmaxProfile=5\n") << 1 << 16 << 5;
    QTest::newRow("maxMacro 254 kept") << QByteArray("[common]\nmaxMacro=254\n") << 0 << 254 << 0;
    QTest::newRow("maxMacro 255 kept") << QByteArray("[common]\nmaxMacro=255\n") << 0 << 255 << 0;
    QTest::newRow("maxMacro 300 clamps") << QByteArray("[common]\nmaxMacro=300\n") << 0 << 255 << 0;
    QTest::newRow("maxProfile 9 kept") << QByteArray("[common]\nmaxProfile=9\n") << 0 << 0 << 9;
    QTest::newRow("maxProfile 10 kept") << QByteArray("[common]\nmaxProfile=10\n") << 0 << 0 << 10;
    QTest::newRow("maxProfile 12 clamps") << QByteArray("[common]\nmaxProfile=12\n") << 0 << 0 << 10;
    QTest::newRow("layout kept in 8 bits") << QByteArray("[common]\nkbLayoutType=258\n") << 2 << 0 << 0;
    QTest::newRow("not numbers") << QByteArray("[common]\nkbLayoutType=x\nmaxMacro=0x10\nmaxProfile=ten\n") << 0 << 0 << 0;
    QTest::newRow("signed numbers") << QByteArray("[common]\nmaxMacro=-5\nmaxProfile=+3\n") << 0 << 0 << 0;
    QTest::newRow("a list") << QByteArray("[common]\nmaxProfile=3, 4\n") << 0 << 0 << 0;
    QTest::newRow("overlong number") << QByteArray("[common]\nmaxMacro=99999999999999999999999\n") << 0 << 0 << 0;
}

void TestStoreFiles::limits()
{
    QFETCH(QByteArray, file);
    QFETCH(int, layout);
    QFETCH(int, macros);
    QFETCH(int, profiles);
    QTemporaryDir dir;
    const QString path = file.isNull() ? dir.filePath("HWDef.bin") : writeFile(dir, "HWDef.bin", file);
    const HwLimits limits = readHwLimits(path);
    QCOMPARE(int(limits.kbLayoutType), layout);
    QCOMPARE(int(limits.maxMacro), macros);
    QCOMPARE(int(limits.maxProfile), profiles);
}

void TestStoreFiles::loadHWDef_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QVariantList>("expected");

    QTest::newRow("two keys")
        << QByteArray("[0]\ntotal_HW=2\ntotal_FW=128\n1=10, 20, 1, Esc, 0, 41\n2=58, 20, 1, F1, 1, 58\n") << 0
        << QVariantList{2, 128, 10, 20, 1, "Esc", 0, 41u, 58, 20, 1, "F1", 1, 58u};
    QTest::newRow("layout selects its section")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=8\n1=1, 1, 1, A, 0, 4\n[1]\ntotal_HW=1\ntotal_FW=9\n1=2, 2, 2, B, 1, 5\n")
        << 1 << QVariantList{1, 9, 2, 2, 2, "B", 1, 5u};
    QTest::newRow("no keys") << QByteArray("[0]\ntotal_HW=0\ntotal_FW=128\n1=1, 1, 1, A, 0, 4\n") << 0
                             << QVariantList{0, 128};
    QTest::newRow("negative count") << QByteArray("[0]\ntotal_HW=-4\ntotal_FW=16\n") << 0 << QVariantList{-4, 16};
    QTest::newRow("missing section") << QByteArray("[common]\nmaxProfile=1\n") << 0 << QVariantList{0, 0};
    QTest::newRow("missing file") << QByteArray() << 0 << QVariantList{0, 0};
    QTest::newRow("short entry reads zeros")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=4\n1=10, 20\n") << 0 << QVariantList{1, 4, 10, 20, 0, "", 0, 0u};
    QTest::newRow("single value is no list")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=4\n1=10\n") << 0 << QVariantList{1, 4, 0, 0, 0, "", 0, 0u};
    QTest::newRow("longer entry ignores the rest")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=4\n1=1, 2, 3, X, 3, 7, 99, 100\n") << 0
        << QVariantList{1, 4, 1, 2, 3, "X", 3, 7u};
    QTest::newRow("missing line is left out")
        << QByteArray("[0]\ntotal_HW=3\ntotal_FW=4\n1=1, 1, 1, A, 0, 4\n3=3, 3, 3, C, 2, 6\n") << 0
        << QVariantList{2, 4, 1, 1, 1, "A", 0, 4u, 3, 3, 3, "C", 2, 6u};
    QTest::newRow("lines beyond the count are ignored")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=4\n1=1, 1, 1, A, 0, 4\n2=2, 2, 2, B, 1, 5\n01=9, 9, 9, Z, 3, 9\n")
        << 0 << QVariantList{1, 4, 1, 1, 1, "A", 0, 4u};
    QTest::newRow("lines in number order, not text order")
        << QByteArray("[0]\ntotal_HW=10\ntotal_FW=16\n10=10, 0, 1, J, 9, 13\n2=2, 0, 1, B, 1, 5\n") << 0
        << QVariantList{2, 16, 2, 0, 1, "B", 1, 5u, 10, 0, 1, "J", 9, 13u};
    QTest::newRow("not numbers read 0")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=x\n1=a, 2.5, 0x3, Esc, -, -7\n") << 0
        << QVariantList{1, 0, 0, 0, 0, "Esc", 0, 0u};
    QTest::newRow("quoted label with a comma")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=4\n1=1, 2, 1, \",\", 3, 54\n") << 0
        << QVariantList{1, 4, 1, 2, 1, ",", 3, 54u};
    QTest::newRow("key code above 8 bits stays")
        << QByteArray("[0]\ntotal_HW=1\ntotal_FW=4\n1=1, 2, 1, Vol, 3, 12517\n") << 0
        << QVariantList{1, 4, 1, 2, 1, "Vol", 3, 12517u};
    QTest::newRow("utf-8 label") << QByteArray("[0]\ntotal_HW=1\ntotal_FW=4\n1=1, 2, 1, ↑, 3, 82\n") << 0
                                 << QVariantList{1, 4, 1, 2, 1, QString::fromUtf8("↑"), 3, 82u};
}

void TestStoreFiles::loadHWDef()
{
    QFETCH(QByteArray, file);
    QFETCH(int, layout);
    QFETCH(QVariantList, expected);
    QTemporaryDir dir;
    const QString path = file.isNull() ? dir.filePath("HWDef.bin") : writeFile(dir, "HWDef.bin", file);
    const QVariantList list = store::loadHWDef(path, static_cast<uchar>(layout));
    QCOMPARE(list, expected);
    // Types as the scene and the native side expect them.
    for (int k = 0; 2 + 6 * k < list.size(); ++k) {
        QCOMPARE(list.at(5 + 6 * k).typeId(), QMetaType::QString);
        QCOMPARE(list.at(7 + 6 * k).typeId(), QMetaType::UInt);
    }
}

void TestStoreFiles::loadHWDef_hugeTotalIsCheap()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "HWDef.bin", "[0]\ntotal_HW=2147483647\ntotal_FW=128\n1=1, 2, 1, A, 0, 4\n");
    const QVariantList list = store::loadHWDef(path, 0);
    QCOMPARE(list, (QVariantList{1, 128, 1, 2, 1, "A", 0, 4u}));
}

// ---- key-code table ---------------------------------------------------------------------

void TestStoreFiles::keyNameMap_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QVariantMap>("expected");
    auto map = [](std::initializer_list<std::pair<QString, int>> pairs) {
        QVariantMap m;
        for (const auto &p : pairs)
            m.insert(p.first, p.second);
        return m;
    };
    QTest::newRow("five names, three codes") << QByteArray("[common]\nusbStr=A, B, C, D, E\nusbCode=4, 5, 6\n")
                                             << map({{"A", 4}, {"B", 5}, {"C", 6}});
    QTest::newRow("three names, five codes") << QByteArray("[common]\nusbStr=A, B, C\nusbCode=4, 5, 6, 7, 8\n")
                                             << map({{"A", 4}, {"B", 5}, {"C", 6}});
    QTest::newRow("repeated name takes the last code")
        << QByteArray("[common]\nusbStr=A, B, A\nusbCode=4, 5, 6\n") << map({{"A", 6}, {"B", 5}});
    QTest::newRow("code kept in 8 bits") << QByteArray("[common]\nusbStr=A, B\nusbCode=260, 5\n")
                                         << map({{"A", 4}, {"B", 5}});
    QTest::newRow("codes that are not numbers give 0")
        << QByteArray("[common]\nusbStr=A, B, C\nusbCode=0x10, -1, x\n") << map({{"A", 0}, {"B", 0}, {"C", 0}});
    QTest::newRow("single values are no lists") << QByteArray("[common]\nusbStr=A\nusbCode=4\n") << QVariantMap{};
    QTest::newRow("case-sensitive names") << QByteArray("[common]\nusbStr=a, A\nusbCode=1, 2\n")
                                          << map({{"a", 1}, {"A", 2}});
    QTest::newRow("quoted names with commas and semicolons")
        << QByteArray("[common]\nusbStr=\",\", \";\", \\\\\nusbCode=54, 51, 49\n")
        << map({{",", 54}, {";", 51}, {"\\", 49}});
    QTest::newRow("missing keys") << QByteArray("[common]\n") << QVariantMap{};
    QTest::newRow("missing file") << QByteArray() << QVariantMap{};
}

void TestStoreFiles::keyNameMap()
{
    QFETCH(QByteArray, file);
    QFETCH(QVariantMap, expected);
    QTemporaryDir dir;
    const QString path = file.isNull() ? dir.filePath("KeyCodeDef.bin") : writeFile(dir, "KeyCodeDef.bin", file);
    const QMap<QString, uchar> map = readKeyNameMap(path);
    QVariantMap actual;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        actual.insert(it.key(), int(it.value()));
    QCOMPARE(actual, expected);
    // The same pairs from the lists the scene gets.
    QCOMPARE(store::keyNameMapFrom(store::loadUsbStr(path), store::loadUsbCode(path)), map);
}

void TestStoreFiles::usbLists_keepFileTexts()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "KeyCodeDef.bin", "[common]\nusbStr=A, \"x, y\", 键\nusbCode=4, 260, 0x10\n");
    QCOMPARE(store::loadUsbStr(path), texts({"A", "x, y", QString::fromUtf8("键")}));
    // The codes reach the scene as the file's texts; the scene converts them itself.
    QCOMPARE(store::loadUsbCode(path), texts({"4", "260", "0x10"}));
}

void TestStoreFiles::keyCodeForName_unknownIsZero()
{
    const QMap<QString, uchar> map{{"A", 4}, {"Enter", 40}};
    QCOMPARE(int(keyCodeForName(map, "Enter")), 40);
    QCOMPARE(int(keyCodeForName(map, "enter")), 0);
    QCOMPARE(int(keyCodeForName(map, "")), 0);
    QCOMPARE(int(keyCodeForName({}, "A")), 0);
}

// ---- languages --------------------------------------------------------------------------

void TestStoreFiles::displayName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << "031000" << "ENGLISH";
    QTest::newRow("Chinese simplified") << "025044" << "CHINESE (Simp)";
    QTest::newRow("Chinese traditional") << "025208" << "CHINESE (Trad)";
    QTest::newRow("other country") << "031225" << "ENGLISH (UNITED STATES)";
    QTest::newRow("Hong Kong") << "025097" << "CHINESE (HONG KONG)";
    QTest::newRow("German") << "042082" << "GERMAN (GERMANY)";
    QTest::newRow("unknown country") << "031999" << "ENGLISH (COUNTRY 999)";
    QTest::newRow("unknown language") << "998000" << "LANGUAGE 998";
    QTest::newRow("not a number") << "abc000" << "DEFAULT";
    QTest::newRow("signs are no numbers") << "-25044" << "DEFAULT (Simp)";
    QTest::newRow("short code") << "031" << "ENGLISH";
}

void TestStoreFiles::displayName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(store::languageDisplayName(code), name);
}

void TestStoreFiles::languageLocale_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("locale"); // QLocale::name()
    QTest::newRow("Chinese simplified") << "025044" << "zh_CN";
    QTest::newRow("Chinese traditional") << "025208" << "zh_TW";
    QTest::newRow("English") << "031000" << "en_US";
    QTest::newRow("English, United Kingdom") << "031224" << "en_GB";
    QTest::newRow("German, Austria") << "042014" << "de_AT";
    QTest::newRow("Portuguese, Brazil") << "091030" << "pt_BR";
    // Names the toolkit changed since the numbering was made.
    QTest::newRow("Norwegian") << "085000" << "nb_NO";
    QTest::newRow("Russian Federation") << "096178" << "ru_RU";
    QTest::newRow("Chinese, Macau") << "025126" << "zh_MO";
    QTest::newRow("unknown country") << "037999" << "fr_FR";
    QTest::newRow("unknown language") << "998044" << "C";
    QTest::newRow("Default") << "000000" << "C";
    QTest::newRow("not a number") << "abc044" << "C";
    QTest::newRow("empty") << "" << "C";
}

void TestStoreFiles::languageLocale()
{
    QFETCH(QString, code);
    QFETCH(QString, locale);
    QCOMPARE(store::languageLocale(code).name(), locale);
}

// A language that has an English name here must be one the toolkit knows, or its
// translations would silently never load.
void TestStoreFiles::languageLocale_everyNamedLanguage()
{
    for (int language = 2; language < 1000; ++language) {
        if (store::languageName(language).startsWith(QLatin1String("LANGUAGE ")))
            continue;
        const QString code = QStringLiteral("%1").arg(language, 3, 10, QLatin1Char('0')) + QStringLiteral("000");
        QVERIFY2(store::languageLocale(code).language() != QLocale::C, qPrintable(code));
    }
}

void TestStoreFiles::chkLanguages_listsFilesByDisplayName()
{
    QTemporaryDir dir;
    writeFile(dir, "i18n/lang_031000.ini", "");
    writeFile(dir, "i18n/lang_025208.ini", "");
    writeFile(dir, "i18n/lang_025044.ini", "");
    writeFile(dir, "i18n/readme.txt", "");
    writeFile(dir, "i18n/LANG_042082.INI", ""); // could not be opened by its code: not offered
    QVERIFY(QDir(dir.path()).mkpath("i18n/lang_042082.ini"));  // entries of any kind count
    writeFile(dir, "i18n/lang_031abc.ini", ""); // same display name, later in name order: replaces
    const QVariantMap map = store::chkLanguages(dir.filePath("i18n"));
    QCOMPARE(map.keys(), (QStringList{"CHINESE (Simp)", "CHINESE (Trad)", "ENGLISH", "GERMAN (GERMANY)"}));
    QCOMPARE(map.value("CHINESE (Simp)").toString(), QStringLiteral("025044"));
    QCOMPARE(map.value("CHINESE (Trad)").toString(), QStringLiteral("025208"));
    QCOMPARE(map.value("ENGLISH").toString(), QStringLiteral("031abc"));
}

void TestStoreFiles::chkLanguages_emptyOrMissingFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("i18n"));
    QVERIFY(store::chkLanguages(dir.filePath("i18n")).isEmpty());
    QVERIFY(store::chkLanguages(dir.filePath("nothing")).isEmpty());
}

void TestStoreFiles::languageOwnName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("own name") << "025044" << QStringLiteral("中文（简体）");
    QTest::newRow("blanks around it") << "025208" << QStringLiteral("中文（繁體）");
    QTest::newRow("file without one") << "031000" << "ENGLISH";
    QTest::newRow("empty one") << "042082" << "GERMAN (GERMANY)";
    QTest::newRow("no such file") << "059108" << "JAPANESE (JAPAN)";
    QTest::newRow("a path, not a code") << "../x" << "DEFAULT";
}

void TestStoreFiles::languageOwnName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QTemporaryDir dir;
    writeFile(dir, "i18n/lang_025044.ini", "[language]\nname=\xe4\xb8\xad\xe6\x96\x87\xef\xbc\x88\xe7\xae\x80\xe4\xbd\x93\xef\xbc\x89\n");
    writeFile(dir, "i18n/lang_025208.ini", "[language]\nname=\"  \xe4\xb8\xad\xe6\x96\x87\xef\xbc\x88\xe7\xb9\x81\xe9\xab\x94\xef\xbc\x89 \"\n");
    writeFile(dir, "i18n/lang_031000.ini", "[font]\nfamily=DejaVu Sans\n");
    writeFile(dir, "i18n/lang_042082.ini", "[language]\nname=\n");
    writeFile(dir, "x.ini", "[language]\nname=elsewhere\n");
    QCOMPARE(store::languageOwnName(dir.filePath("i18n"), code), name);
}

void TestStoreFiles::helpPageFile_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::newRow("language with its own page") << "025044" << "index_025044.html";
    QTest::newRow("language without one") << "025208" << "index.html";
    QTest::newRow("English") << "031000" << "index.html";
    QTest::newRow("no code") << "" << "index.html";
    QTest::newRow("a path, not a code") << "../../x" << "index.html";
    QTest::newRow("a folder of that name") << "059108" << "index.html";
}

void TestStoreFiles::helpPageFile()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QTemporaryDir dir;
    writeFile(dir, "help/index.html", "<html></html>");
    writeFile(dir, "help/index_025044.html", "<html></html>");
    writeFile(dir, "x.html", "<html></html>");
    QVERIFY(QDir(dir.path()).mkpath("help/index_059108.html"));
    QCOMPARE(store::helpPageFile(dir.filePath("help"), code), dir.filePath("help/" + file));
}

void TestStoreFiles::helpPageBody_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("body");
    QTest::newRow("page") << QByteArray("<html><head><style>h1{}</style></head>\n<BODY class=\"x\">\n<h1>Help</h1>\n</Body></html>")
                          << "<h1>Help</h1>";
    QTest::newRow("no body element") << QByteArray("<p>r5ctl</p>") << "<p>r5ctl</p>";
    QTest::newRow("UTF-8") << QByteArray("<body>\xe5\xb8\xae\xe5\x8a\xa9</body>") << QStringLiteral("帮助");
    QTest::newRow("larger than a help page") << QByteArray("<body>") + QByteArray((1 << 20) + 1, 'x') << "";
}

void TestStoreFiles::helpPageBody()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, body);
    QTemporaryDir dir;
    QCOMPARE(store::helpPageBody(writeFile(dir, "index.html", content)), body);
    QCOMPARE(store::helpPageBody(dir.filePath("missing.html")), QString());
    QCOMPARE(store::helpPageBody(dir.path()), QString());
}

void TestStoreFiles::readLanguage_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("table");
    QTest::addColumn<QStringList>("messages");
    const QStringList noMessages{"", "", "", ""};
    QTest::newRow("complete")
        << QByteArray("[font]\nfamily=DejaVu Sans\ntotal=2\n[strings]\n1=OPTIONS\n2=LOOP\n"
                      "[msg]\n0=T0\n1=T1\n2=T2\n3=\"Cannot open: \"\n")
        << QStringList{"DejaVu Sans", "OPTIONS", "LOOP"} << QStringList{"T0", "T1", "T2", "Cannot open: "};
    QTest::newRow("total 0 gives the font alone")
        << QByteArray("[font]\nfamily=F\ntotal=0\n[strings]\n1=x\n") << QStringList{"F"} << noMessages;
    QTest::newRow("no total") << QByteArray("[font]\nfamily=F\n[strings]\n1=x\n") << QStringList{"F"} << noMessages;
    QTest::newRow("unquoted comma gives an empty text")
        << QByteArray("[font]\ntotal=2\n[strings]\n1=PLAY, PAUSE\n2=\"PLAY, PAUSE\"\n")
        << QStringList{"", "", "PLAY, PAUSE"} << noMessages;
    QTest::newRow("missing strings and messages are empty")
        << QByteArray("[font]\nfamily=F\ntotal=3\n[strings]\n2=B\n[msg]\n1=M1\n") << QStringList{"F", "", "B", ""}
        << QStringList{"", "M1", "", ""};
    QTest::newRow("utf-8") << QByteArray("[font]\nfamily=WenQuanYi Micro Hei\ntotal=1\n[strings]\n1=选项\n")
                           << QStringList{"WenQuanYi Micro Hei", QString::fromUtf8("选项")} << noMessages;
    QTest::newRow("missing file") << QByteArray() << QStringList{""} << noMessages;
}

void TestStoreFiles::readLanguage()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, table);
    QFETCH(QStringList, messages);
    QTemporaryDir dir;
    if (!file.isNull())
        writeFile(dir, "i18n/lang_031000.ini", file);
    const store::LanguageStrings strings = store::loadLanguage(dir.filePath("i18n"), "031000");
    QCOMPARE(strings.table, table);
    QCOMPARE(strings.messages, messages);
}

void TestStoreFiles::loadLanguage_rejectsPaths()
{
    QTemporaryDir dir;
    writeFile(dir, "lang_x.ini", "[font]\nfamily=F\ntotal=1\n[strings]\n1=outside\n");
    writeFile(dir, "i18n/lang_031000.ini", "[font]\nfamily=F\n");
    const store::LanguageStrings strings = store::loadLanguage(dir.filePath("i18n"), "../lang_x");
    QCOMPARE(strings.table, QStringList{""});
    QCOMPARE(strings.messages.size(), 4);
}

QTEST_GUILESS_MAIN(TestStoreFiles)
#include "tst_store_files.moc"
