// The built-in device table and reading other tables.
#include "device/device_table.h"
#include "store/paths.h"

#include <QTemporaryDir>
#include <QtTest>

class TestDeviceTable : public QObject {
    Q_OBJECT
private slots:
    void builtInTable();
    void otherTables_data();
    void otherTables();
};

void TestDeviceTable::builtInTable()
{
    QFile raw(paths::deviceTable());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    QVERIFY(text.startsWith("; type 0: Keyboard, type 1: Mouse\r\n"));
    QVERIFY(text.contains("modelName = R5-UDOROVIV\r\n"));

    const QList<DevInfoEntry> entries = readDeviceTable(paths::deviceTable(), {QStringLiteral("R5")});
    QCOMPARE(entries.size(), 1);
    const DevInfoEntry &e = entries.at(0);
    QCOMPARE(e.vid, uint16_t(0x04d9));
    QCOMPARE(e.pid, uint16_t(0xa1cd));
    QCOMPARE(e.usagePage, uint16_t(0xff01));
    QCOMPARE(e.usage, uint16_t(0x0001));
    QCOMPARE(e.usagePage2, uint16_t(0xff02));
    QCOMPARE(e.usage2, uint16_t(0x0001));
    QCOMPARE(e.reportLength, uint32_t(64));
    QCOMPARE(e.productName, QStringLiteral("R5"));
}

void TestDeviceTable::otherTables_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("vid");
    QTest::newRow("total 0") << QByteArray("[common]\ntotal=0\n[0]\nvid=04d9\n") << 0 << 0;
    QTest::newRow("no total") << QByteArray("[0]\nvid=04d9\n") << 0 << 0;
    QTest::newRow("missing keys read as 0") << QByteArray("[common]\ntotal=1\n") << 1 << 0;
    QTest::newRow("not hexadecimal") << QByteArray("[common]\ntotal=1\n[0]\nvid=zz\n") << 1 << 0;
    QTest::newRow("two entries") << QByteArray("[common]\ntotal=2\n[0]\nvid=1234\n[1]\nvid=5\n") << 2 << 0x1234;
    // A huge count would loop for minutes and fill memory: capped.
    QTest::newRow("huge total") << QByteArray("[common]\ntotal=2147483647\n[0]\nvid=04d9\n") << 64 << 0x04d9;
    QTest::newRow("negative total") << QByteArray("[common]\ntotal=-3\n[0]\nvid=04d9\n") << 0 << 0;
    QTest::newRow("total beyond int") << QByteArray("[common]\ntotal=99999999999\n") << 64 << 0;
    QTest::newRow("total not a number") << QByteArray("[common]\ntotal=many\n") << 0 << 0;
}

void TestDeviceTable::otherTables()
{
    QFETCH(QByteArray, content);
    QFETCH(int, entries);
    QFETCH(int, vid);
    QTemporaryDir dir;
    QFile f(dir.filePath("t.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const auto list = readDeviceTable(f.fileName(), {});
    QCOMPARE(list.size(), entries);
    if (entries > 0) {
        QCOMPARE(list.at(0).vid, uint16_t(vid));
        QCOMPARE(list.at(0).productName, QString()); // no name for it: empty
    }
}

QTEST_GUILESS_MAIN(TestDeviceTable)
#include "tst_device_table.moc"
