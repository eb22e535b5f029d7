// Encoded macros downloaded into the simulated keyboard's macro slots.
#include "macro/macro_download.h"

#include "macro_test_support.h"
#include "sim_link.h"

#include <QTest>

namespace {

const QMap<QString, uchar> kKeys{{QStringLiteral("A"), 0x04}, {QStringLiteral("B"), 0x05}};

using namespace macrotest;

bool anySent(const SimKeyboard &kb)
{
    for (const auto &r : kb.reports())
        if (r.kind == SimKeyboard::ReportKind::SetFeature || r.kind == SimKeyboard::ReportKind::Output)
            return true;
    return false;
}

} // namespace

class TestMacroDownload : public QObject {
    Q_OBJECT
private slots:
    void slotNumber_data();
    void slotNumber();
    void downloadFillsSlot_data();
    void downloadFillsSlot();
    void emptyMacroClearsSlot();
    void oversizedMacroSendsNothing();
    void noLink();
};

void TestMacroDownload::slotNumber_data()
{
    QTest::addColumn<QVariant>("macroId");
    QTest::addColumn<int>("slot"); // -1: refused

    QTest::newRow("3") << QVariant(3) << 3;
    QTest::newRow("-1 addresses 255") << QVariant(-1) << 255;
    QTest::newRow("16") << QVariant(16) << 16;
    QTest::newRow("low 8 bits") << QVariant(259) << 3;
    QTest::newRow("text") << QVariant(QStringLiteral("5")) << 5;
    QTest::newRow("whole double from the scene") << QVariant(7.0) << 7;
    QTest::newRow("fraction") << QVariant(2.5) << -1;
    QTest::newRow("not a number") << QVariant(QStringLiteral("five")) << -1;
    QTest::newRow("empty text") << QVariant(QString()) << -1;
    QTest::newRow("invalid") << QVariant() << -1;
}

void TestMacroDownload::slotNumber()
{
    QFETCH(QVariant, macroId);
    QFETCH(int, slot);
    const std::optional<uchar> got = macro::slotNumber(macroId);
    if (slot < 0)
        QVERIFY(!got.has_value());
    else
        QCOMPARE(int(got.value_or(0)), slot);
}

void TestMacroDownload::downloadFillsSlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("block");

    QTest::newRow("slot 3, one keystroke")
        << 3 << QStringList{"A    [Down]", "A      [Up]"} << padded("0100040104810000");
    QTest::newRow("slot 0, delay") << 0 << QStringList{"B    [Down]", "1000   [Delay]", "B      [Up]"}
                                   << padded("01000501007F640005810000");
    QTest::newRow("slot 255") << 255 << QStringList{"A    [Down]"} << padded("0100040100000000");
    QByteArray full = QByteArray::fromHex("0100");
    for (int i = 0; i < 31; ++i)
        full += QByteArray::fromHex("04010481");
    full += QByteArray::fromHex("0000");
    QTest::newRow("slot 16, exactly 128 bytes") << 16 << keystrokes(31) << full;
}

void TestMacroDownload::downloadFillsSlot()
{
    QFETCH(int, slot);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, block);

    SimLink link;
    QCOMPARE(macro::downloadStream(link.hid.get(), uchar(slot), macro::macroIncode(lines, kKeys)),
             macro::DownloadResult::Sent);
    QVERIFY(link.settle());
    QCOMPARE(slotBytes(*link.kb, slot), block);
    // Neighbouring slots are untouched.
    QCOMPARE(slotBytes(*link.kb, (slot + 1) % 256), QByteArray(128, '\0'));
}

void TestMacroDownload::emptyMacroClearsSlot()
{
    SimLink link;
    QCOMPARE(macro::downloadStream(link.hid.get(), 4, macro::macroIncode(keystrokes(3), kKeys)),
             macro::DownloadResult::Sent);
    QVERIFY(link.settle());
    QCOMPARE(macro::downloadStream(link.hid.get(), 4, macro::macroIncode({}, kKeys)), macro::DownloadResult::Sent);
    QVERIFY(link.settle());
    QCOMPARE(slotBytes(*link.kb, 4), padded("01000000"));
}

void TestMacroDownload::oversizedMacroSendsNothing()
{
    SimLink link;
    QCOMPARE(macro::downloadStream(link.hid.get(), 2, macro::macroIncode(keystrokes(1), kKeys)),
             macro::DownloadResult::Sent);
    QVERIFY(link.settle());
    const QByteArray before = slotBytes(*link.kb, 2);
    link.kb->clearReports();

    QCOMPARE(macro::downloadStream(link.hid.get(), 2, macro::macroIncode(keystrokes(32), kKeys)),
             macro::DownloadResult::TooLong);
    QVERIFY(link.settle());
    QVERIFY(!anySent(*link.kb));
    QCOMPARE(slotBytes(*link.kb, 2), before);
    // Even without a link the size is what the caller hears about.
    QCOMPARE(macro::downloadStream(nullptr, 2, macro::macroIncode(keystrokes(32), kKeys)),
             macro::DownloadResult::TooLong);
}

void TestMacroDownload::noLink()
{
    QCOMPARE(macro::downloadStream(nullptr, 1, macro::macroIncode(keystrokes(1), kKeys)),
             macro::DownloadResult::NoLink);
}

QTEST_GUILESS_MAIN(TestMacroDownload)
#include "tst_macro_download.moc"
