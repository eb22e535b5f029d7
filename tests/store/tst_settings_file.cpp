// The checked write of INI files: what it writes reads back as written, what it does not
// touch is kept, and objects already reading the file see the result.
#include "store/settings_file.h"
#include "store_test_support.h"

#include <QSettings>
#include <QtTest>

using storetest::readFile;
using storetest::writeFile;

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    void valuesReadBackAsWritten_data();
    void valuesReadBackAsWritten();
    void untouchedKeysAndPermissionsKept();
    void newFileIsCreated();
    void liveReaderSeesNewContent();
    void oldSyntaxErrorDoesNotFailTheWrite();
    void linkedFileIsWrittenThroughItsLink();
    void refusals_data();
    void refusals();
};

void TestSettingsFile::valuesReadBackAsWritten_data()
{
    // Every kind of value the stores write, including the ones QSettings writes in a form of
    // its own (a list of one element, an empty list, texts that need quoting).
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("readBack");
    QTest::newRow("number") << QVariant(42) << QStringList{"42"};
    QTest::newRow("negative") << QVariant(-1) << QStringList{"-1"};
    QTest::newRow("boolean") << QVariant(true) << QStringList{"true"};
    QTest::newRow("list") << QVariant(QVariantList{0, 63, 255}) << QStringList{"0", "63", "255"};
    QTest::newRow("list of one") << QVariant(QVariantList{7}) << QStringList{"7"};
    QTest::newRow("empty list") << QVariant(QVariantList{}) << QStringList{};
    QTest::newRow("text with comma") << QVariant("a, b") << QStringList{"a, b"};
    QTest::newRow("text with semicolon and quotes") << QVariant("x;\"y\"") << QStringList{"x;\"y\""};
    QTest::newRow("macro line") << QVariant("A    [Down]") << QStringList{"A    [Down]"};
    QTest::newRow("leading space") << QVariant("  padded ") << QStringList{"  padded "};
    QTest::newRow("at sign") << QVariant("@Invalid()") << QStringList{"@Invalid()"};
    QTest::newRow("non-ASCII") << QVariant(QString::fromUtf8("宏 ✓")) << QStringList{QString::fromUtf8("宏 ✓")};
    QTest::newRow("file address") << QVariant("file:///home/u/a b#c.png") << QStringList{"file:///home/u/a b#c.png"};
}

void TestSettingsFile::valuesReadBackAsWritten()
{
    QFETCH(QVariant, value);
    QFETCH(QStringList, readBack);
    QTemporaryDir dir;
    const QString path = dir.filePath("p1.bin");
    QString error;
    QVERIFY2(store::writeSettings(path, [&value](QSettings &s) { s.setValue("group/key", value); }, &error),
             qPrintable(error));
    // A copy of the file, so the answer comes from the disk and not QSettings' cache.
    const QString copy = writeFile(dir, "copy.bin", readFile(path));
    const QVariant got = QSettings(copy, QSettings::IniFormat).value("group/key");
    QStringList texts;
    if (got.typeId() == QMetaType::QVariantList || got.typeId() == QMetaType::QStringList) {
        for (const QVariant &v : got.toList())
            texts << v.toString();
    } else if (got.isValid()) {
        texts << got.toString();
    }
    QCOMPARE(texts, readBack);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left
}

void TestSettingsFile::untouchedKeysAndPermissionsKept()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "apConfig.bin", "[common]\nname=R5-UDOROVIV\ntotal=1\n0=1\n[other]\nx=\"a, b\"\n");
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(store::writeSettings(path, [](QSettings &s) { s.setValue("common/0", 2); }));
    const QSettings s(writeFile(dir, "copy.bin", readFile(path)), QSettings::IniFormat);
    QCOMPARE(s.value("common/name").toString(), QStringLiteral("R5-UDOROVIV"));
    QCOMPARE(s.value("common/0").toString(), QStringLiteral("2"));
    QCOMPARE(s.value("other/x").toString(), QStringLiteral("a, b"));
    QCOMPARE(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                           | QFileDevice::WriteUser);
}

void TestSettingsFile::newFileIsCreated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Macro. 001.bin");
    QVERIFY(store::writeSettings(path, [](QSettings &s) { s.setValue("config/index", -1); }));
    QCOMPARE(readFile(path), QByteArray("[config]\nindex=-1\n"));
    QVERIFY(QFileInfo(path).permissions() & QFileDevice::ReadOther);
}

void TestSettingsFile::liveReaderSeesNewContent()
{
    // Same size, same millisecond: the reader must still take the new content.
    QTemporaryDir dir;
    const QString path = writeFile(dir, "p1.bin", "[color]\nledType=1\n");
    QSettings live(path, QSettings::IniFormat);
    QCOMPARE(live.value("color/ledType").toString(), QStringLiteral("1"));
    for (int round = 2; round < 10; ++round) {
        QVERIFY(store::writeSettings(path, [round](QSettings &s) { s.setValue("color/ledType", round); }));
        live.sync();
        QCOMPARE(live.value("color/ledType").toString(), QString::number(round));
    }
}

void TestSettingsFile::oldSyntaxErrorDoesNotFailTheWrite()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "m.bin", "[config]\ntotal=1\n[macro\n0=A    [Down]\n");
    QString error;
    QVERIFY2(store::writeSettings(path, [](QSettings &s) { s.setValue("config/total", 0); }, &error),
             qPrintable(error));
    QCOMPARE(QSettings(writeFile(dir, "copy.bin", readFile(path)), QSettings::IniFormat).value("config/total").toString(),
             QStringLiteral("0"));
}

void TestSettingsFile::linkedFileIsWrittenThroughItsLink()
{
    // A profile kept elsewhere and linked in: the file it names changes, the link stays.
    QTemporaryDir dir;
    const QString real = writeFile(dir, "elsewhere/p1.bin", "[color]\nledType=1\n");
    const QString link = dir.filePath("p1.bin");
    QVERIFY(QFile::link(real, link));
    QVERIFY(store::writeSettings(link, [](QSettings &s) { s.setValue("color/ledType", 2); }));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(real), QByteArray("[color]\nledType=2\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"p1.bin"});
}

void TestSettingsFile::refusals_data()
{
    QTest::addColumn<QString>("relative"); // the target, under a fresh folder
    QTest::newRow("empty name") << QString();
    QTest::newRow("a folder") << QStringLiteral("sub");
    QTest::newRow("missing folder") << QStringLiteral("absent/p1.bin");
}

void TestSettingsFile::refusals()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
    QString error;
    QVERIFY(!store::writeSettings(path, [](QSettings &s) { s.setValue("a", 1); }, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"sub"});
    QVERIFY(QDir(dir.filePath("sub")).isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
