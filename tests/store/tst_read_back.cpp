// Files QSettings reads in a way of its own (syntax errors, values it cannot write back):
// an imported profile or a restored default is taken in only when it can be written back as
// read, a damaged file never blocks the reset or import that mends it, and a write whose
// result does not read back says what is wrong instead of blaming the disk.
#include "store/ap_config.h"
#include "store/profile_set.h"
#include "store/seen_values.h"
#include "store/settings_file.h"
#include "store_test_support.h"

#include <QSettings>
#include <QtTest>

using storetest::readFile;
using storetest::writeFile;

namespace {

const QByteArray kProfile = "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n";
const QByteArray kDefault = "[color]\nledType=0, 63, 3, 0, 7, 0, 0\ncolor=0, 0, 0\n";
const QByteArray kFactorySettings = "[common]\nname=R5\ntotal=2\n0=1\n1=1\n";
const QVariantList kLed{9, 8, 7, 6, 5, 4, 3};

using Content = QMap<QString, QStringList>;

// What a fresh reader finds in bytes (a copy of its own, so no cached parse answers).
Content contentOf(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QSettings s(writeFile(dir, "copy.ini", bytes), QSettings::IniFormat);
    Content out;
    for (const QString &key : s.allKeys())
        out.insert(key, store::SeenValues::flat(s.value(key)));
    return out;
}

// The damaged files a user can end up with (an import, a hand edit), with a part of what
// the program must say about each.
struct Damaged {
    const char *name;
    QByteArray file;
    QString reason;
};

const QList<Damaged> &damagedFiles()
{
    static const QList<Damaged> files{
        {"bare [ line", "[\nk=1\n", "line 1"},
        {"bare [ line with an empty key", "[\n=x\n", "line 1"},
        {"bare [ after settings", "[color]\nledType=1, 2\n[\n=x\n", "line 3"},
        {"section without ]", "[color\nledType=1, 2\n", "line 1"},
        {"line without =", "[color]\nledType\n", "line 2"},
        {"line without = after a comment", "[color]\n; c\nledType=1\nbroken\n", "line 4"},
        {"empty section name", "[]\n=1\n", "reads back"},
        {"unpaired surrogate", "[a]\nk=\\xd800\n", "a/k"},
    };
    return files;
}

void addDamagedRows()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    for (const Damaged &d : damagedFiles())
        QTest::newRow(d.name) << d.file << d.reason;
}

void verifyReason(const QString &error, const QString &reason)
{
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("disk")), qPrintable(error));
}

} // namespace

class TestReadBack : public QObject {
    Q_OBJECT

private slots:
    void importTakesWhatReadsBack_data();
    void importTakesWhatReadsBack();
    void resetMendsDamagedProfile_data();
    void resetMendsDamagedProfile();
    void writeOverDamagedFileSaysWhy_data();
    void writeOverDamagedFileSaysWhy();
    void settingsSaveReadsBackAsRead_data();
    void settingsSaveReadsBackAsRead();
    void resetMendsDamagedSettings_data();
    void resetMendsDamagedSettings();
};

void TestReadBack::importTakesWhatReadsBack_data()
{
    addDamagedRows();
    // Their neighbours, which are taken in and then saved like any profile.
    QTest::newRow("profile") << kProfile << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("no profile keys") << QByteArray("[other]\nx=1\n") << QString();
    QTest::newRow("comments and blank lines")
        << QByteArray("; saved\n\n[color]\n; palette\nledType=1, 2, 3, 4, 5, 6, 7\n") << QString();
    QTest::newRow("CRLF line ends") << QByteArray("[color]\r\nledType=1, 2, 3, 4, 5, 6, 7\r\n") << QString();
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[color]\nledType=1, 2\n") << QString();
    QTest::newRow("empty key under a section") << QByteArray("[color]\n=x\n") << QString();
    QTest::newRow("quoted value over two lines") << QByteArray("[a]\nk=\"x\ny\"\n") << QString();
    QTest::newRow("; inside quotes") << QByteArray("[a]\nk=\"x;y\"\n") << QString();
    QTest::newRow("escaped line end") << QByteArray("[a]\nk=x\\\ny\n") << QString();
    QTest::newRow("General section") << QByteArray("[General]\nk=1\n") << QString();
    QTest::newRow("%General section") << QByteArray("[%General]\nk=1\n") << QString();
    QTest::newRow("one key in two sections") << QByteArray("[a]\nb/c=1\n[a/b]\nc=2\n") << QString();
    QTest::newRow("paired surrogates") << QByteArray("[a]\nk=\\xd83d\\xde00\n") << QString();
}

void TestReadBack::importTakesWhatReadsBack()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString profile = writeFile(dir, "setting/p1.bin", kProfile);
    const QString source = writeFile(dir, "import.pf", file);
    bool ok = false;
    QString error;
    QSettings *now = store::replaceProfile(new QSettings(profile, QSettings::IniFormat), source, nullptr, &ok, &error);
    delete now;
    if (!reason.isEmpty()) {
        QVERIFY2(!ok, "a file that cannot be written back was taken in");
        verifyReason(error, reason);
        QCOMPARE(readFile(profile), kProfile);
        return;
    }
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(readFile(profile), file);
    // What was taken in can be changed: a save keeps all of it and adds the change.
    QVERIFY2(store::writeSettings(profile, [](QSettings &s) { s.setValue("color/ledType", kLed); }, &error),
             qPrintable(error));
    Content expected = contentOf(file);
    expected.insert("color/ledType", store::SeenValues::flat(kLed));
    QCOMPARE(contentOf(readFile(profile)), expected);
}

void TestReadBack::resetMendsDamagedProfile_data()
{
    addDamagedRows();
}

void TestReadBack::resetMendsDamagedProfile()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString profile = writeFile(dir, "setting/p1.bin", file);
    const QString defaults = writeFile(dir, "pD.bin", kDefault);
    auto *settings = new QSettings(profile, QSettings::IniFormat);
    settings->allKeys(); // read as the scene reads it, every section
    bool ok = false;
    QString error;
    settings = store::replaceProfile(settings, defaults, nullptr, &ok, &error);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(readFile(profile), kDefault);
    QCOMPARE(settings->value("color/ledType").toStringList().size(), 7);
    // An import over the mended file works as well, and so do saves.
    settings = store::replaceProfile(settings, writeFile(dir, "import.pf", kProfile), nullptr, &ok, &error);
    QVERIFY2(ok, qPrintable(error));
    QVERIFY2(store::writeSettings(profile, [](QSettings &s) { s.setValue("color/ledType", kLed); }, &error),
             qPrintable(error));
    delete settings;
}

void TestReadBack::writeOverDamagedFileSaysWhy_data()
{
    addDamagedRows();
}

void TestReadBack::writeOverDamagedFileSaysWhy()
{
    // A file damaged by hand: QSettings would write back something else, so it stays as it
    // is, and the reason names what is wrong with it.
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString profile = writeFile(dir, "setting/p1.bin", file);
    QString error;
    const bool written =
        store::writeSettings(profile, [](QSettings &s) { s.setValue("color/ledType", kLed); }, &error);
    if (written) {
        // Only a file that reads back as it was read may be written.
        Content expected = contentOf(file);
        expected.insert("color/ledType", store::SeenValues::flat(kLed));
        QCOMPARE(contentOf(readFile(profile)), expected);
        return;
    }
    verifyReason(error, reason);
    QCOMPARE(readFile(profile), file);
}

void TestReadBack::settingsSaveReadsBackAsRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason"); // empty: the save succeeds
    QTest::newRow("numbers") << QByteArray("[common]\ntotal=3\n0=1\n1=2\n2=3\n") << QString();
    QTest::newRow("text with comma, a list") << QByteArray("[common]\ntotal=1\n0=a, b\n") << QString();
    QTest::newRow("quoted comma, a text") << QByteArray("[common]\ntotal=1\n0=\"a, b\"\n") << QString();
    QTest::newRow("missing position") << QByteArray("[common]\ntotal=2\n0=1\n") << QString();
    QTest::newRow("escaped characters") << QByteArray("[common]\ntotal=1\n0=\\x5b\\t;\n") << QString();
    QTest::newRow("empty key under the section") << QByteArray("[common]\ntotal=1\n0=1\n=x\n") << QString();
    QTest::newRow("unpaired surrogate") << QByteArray("[common]\ntotal=1\n0=\\xdc00\n") << QString("common/0");
    QTest::newRow("bare [ line") << QByteArray("[common]\ntotal=1\n0=1\n[\n=x\n") << QString("line 4");
    // A line QSettings reads nothing from holds no setting a save could lose.
    QTest::newRow("line without =") << QByteArray("[common]\ntotal=1\n0=1\nname\n") << QString();
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[common]\ntotal=1\n0=1\n") << QString();
}

void TestReadBack::settingsSaveReadsBackAsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "setting/apConfig.bin", file);
    QSettings settings(path, QSettings::IniFormat);
    const QVariantList read = store::loadApConfig(settings);
    QString error;
    const bool saved = store::saveApConfig(settings, read, &error);
    if (!reason.isEmpty()) {
        QVERIFY2(!saved, "a save that does not read back was taken for a success");
        verifyReason(error, reason);
        QCOMPARE(readFile(path), file);
        return;
    }
    QVERIFY2(saved, qPrintable(error));
    QTemporaryDir other;
    QSettings again(writeFile(other, "apConfig.bin", readFile(path)), QSettings::IniFormat);
    const QVariantList reread = store::loadApConfig(again);
    QCOMPARE(reread.size(), read.size());
    for (int i = 0; i < read.size(); ++i)
        QCOMPARE(store::SeenValues::flat(reread.at(i)), store::SeenValues::flat(read.at(i)));
}

void TestReadBack::resetMendsDamagedSettings_data()
{
    addDamagedRows();
}

void TestReadBack::resetMendsDamagedSettings()
{
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString user = writeFile(dir, "setting/apConfig.bin", file);
    const QString factory = writeFile(dir, "setting/apConfigD.bin", kFactorySettings);
    auto *settings = new QSettings(user, QSettings::IniFormat);
    store::loadApConfig(*settings);
    settings->allKeys();
    bool ok = false;
    settings = store::resetApConfig(settings, user, factory, nullptr, &ok);
    QVERIFY(ok);
    QCOMPARE(readFile(user), kFactorySettings);
    QCOMPARE(store::loadApConfig(*settings), (QVariantList{"1", "1"}));
    QString error;
    QVERIFY2(store::saveApConfig(*settings, {2, 2}, &error), qPrintable(error));
    delete settings;
}

QTEST_GUILESS_MAIN(TestReadBack)
#include "tst_read_back.moc"
