// Action lines to the keyboard's macro stream and slot block.
#include "macro/macro_encoder.h"

#include <QTest>

using macro::kDelayCommand;
using macro::kDownCommand;
using macro::kUpCommand;

namespace {

QMap<QString, uchar> keyNames()
{
    return {{QStringLiteral("A"), 0x04},     {QStringLiteral("B"), 0x05},     {QStringLiteral("Zero"), 0x00},
            {QStringLiteral(",<"), 0x36},    {QStringLiteral("MS-L"), 0xF0},  {QStringLiteral("MS-R"), 0xF1},
            {QStringLiteral("MS-M"), 0xF2},  {QStringLiteral("MS-B4"), 0xF3}, {QStringLiteral("MS-B5"), 0xF4},
            {QStringLiteral("Enter"), 0x28}};
}

QString down(const QString &key) { return key + kDownCommand; }
QString up(const QString &key) { return key + kUpCommand; }
QString delay(const QString &ms) { return ms + kDelayCommand; }

QList<uchar> bytes(const QByteArray &hex)
{
    QList<uchar> out;
    for (char c : QByteArray::fromHex(hex))
        out.append(static_cast<uchar>(c));
    return out;
}

QStringList keystrokes(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << down(QStringLiteral("A")) << up(QStringLiteral("A"));
    return lines;
}

} // namespace

class TestMacroEncoder : public QObject {
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void slotBuffer_data();
    void slotBuffer();
    void capacity_data();
    void capacity();
};

void TestMacroEncoder::encode_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("stream"); // hex

    QTest::newRow("empty") << QStringList() << QByteArray("00010000");
    QTest::newRow("press and release") << QStringList{down("A"), up("A")} << QByteArray("0001010481040000");
    QTest::newRow("order kept") << QStringList{down("A"), down("B"), up("A"), up("B")}
                                << QByteArray("00010104010581048105" "0000");
    QTest::newRow("delay 1000") << QStringList{delay("1000")} << QByteArray("00017F0000640000");
    QTest::newRow("delay 10") << QStringList{delay("10")} << QByteArray("00017F0000010000");
    QTest::newRow("delay rounds down") << QStringList{delay("1999")} << QByteArray("00017F0000C70000");
    QTest::newRow("delay 65535") << QStringList{delay("65535")} << QByteArray("00017F0019990000");
    QTest::newRow("delay 5 still emitted") << QStringList{delay("5")} << QByteArray("00017F0000000000");
    QTest::newRow("delay 0 skipped") << QStringList{delay("0")} << QByteArray("00010000");
    QTest::newRow("delay not a number") << QStringList{delay("1s")} << QByteArray("00010000");
    QTest::newRow("delay empty") << QStringList{delay("")} << QByteArray("00010000");
    QTest::newRow("negative delay skipped") << QStringList{delay("-100")} << QByteArray("00010000");
    QTest::newRow("delay beyond 16 bits clamps") << QStringList{delay("655360")} << QByteArray("00017F00FFFF0000");
    QTest::newRow("huge delay clamps") << QStringList{delay("99999999999")} << QByteArray("00017F00FFFF0000");
    QTest::newRow("delay beyond 64 bits clamps")
        << QStringList{delay("99999999999999999999"), delay("+123456789012345678901234567890")}
        << QByteArray("00017F00FFFF" "7F00FFFF" "0000");
    QTest::newRow("negative beyond 64 bits skipped") << QStringList{delay("-99999999999999999999")}
                                                     << QByteArray("00010000");
    QTest::newRow("long run of zeros skipped") << QStringList{delay("000000000000000000000000")}
                                               << QByteArray("00010000");
    QTest::newRow("long number with junk skipped") << QStringList{delay("99999999999999999999ms")}
                                                   << QByteArray("00010000");
    QTest::newRow("unknown key down") << QStringList{down("Nope")} << QByteArray("00010000");
    QTest::newRow("unknown key up") << QStringList{up("Nope")} << QByteArray("00010000");
    QTest::newRow("key mapped to 0") << QStringList{down("Zero"), up("Zero")} << QByteArray("00010000");
    QTest::newRow("value not trimmed") << QStringList{down("A ")} << QByteArray("00010000");
    QTest::newRow("command not padded") << QStringList{QStringLiteral("A [Down]")} << QByteArray("00010000");
    QTest::newRow("command wrong case") << QStringList{QStringLiteral("A    [down]")} << QByteArray("00010000");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("A   [Press]")} << QByteArray("00010000");
    QTest::newRow("short lines") << QStringList{QString(), QStringLiteral("A"), QStringLiteral("    [Up]"),
                                                QStringLiteral("[Delay]")}
                                 << QByteArray("00010000");
    QTest::newRow("bare command, empty name") << QStringList{kDownCommand} << QByteArray("00010000");
    QTest::newRow("punctuation key name") << QStringList{down(",<"), up(",<")} << QByteArray("0001013681360000");
    QTest::newRow("mouse buttons")
        << QStringList{down("MS-L"), up("MS-L"), down("MS-R"), up("MS-R"), down("MS-M"), up("MS-M"),
                       down("MS-B4"), up("MS-B4"), down("MS-B5"), up("MS-B5")}
        << QByteArray("0001" "01F081F0" "01F181F1" "01F281F2" "01F381F3" "01F481F4" "0000");
    QTest::newRow("bad lines leave no trace")
        << QStringList{down("A"), down("Nope"), delay("0"), QStringLiteral("junk"), delay("20"), up("A")}
        << QByteArray("0001" "0104" "7F000002" "8104" "0000");
}

void TestMacroEncoder::encode()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, stream);
    QCOMPARE(macro::macroIncode(lines, keyNames()), bytes(stream));
}

void TestMacroEncoder::slotBuffer_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("head"); // hex; the rest of the 128 bytes is zero

    QTest::newRow("empty") << QStringList() << QByteArray("01000000");
    QTest::newRow("press and release") << QStringList{down("A"), up("A")} << QByteArray("0100040104810000");
    QTest::newRow("delay 1000") << QStringList{delay("1000")} << QByteArray("0100007F64000000");
    QTest::newRow("delay 65535") << QStringList{delay("65535")} << QByteArray("0100007F99190000");
}

void TestMacroEncoder::slotBuffer()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, head);
    macro::SlotBuffer buffer;
    buffer.fill(0xEE);
    QVERIFY(macro::toSlotBuffer(macro::macroIncode(lines, keyNames()), buffer));
    QByteArray expected = QByteArray::fromHex(head);
    expected.append(QByteArray(macro::kSlotBytes - expected.size(), '\0'));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer.data()), int(buffer.size())), expected);
}

void TestMacroEncoder::capacity_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("streamLength");
    QTest::addColumn<bool>("fits");

    QTest::newRow("31 keystrokes") << keystrokes(31) << 128 << true;
    QTest::newRow("32 keystrokes") << keystrokes(32) << 132 << false;
    QTest::newRow("61 events and a skipped line")
        << (QStringList(keystrokes(30)) << down("A") << down("Nope")) << 126 << true;
    QTest::newRow("130 bytes") << (QStringList(keystrokes(31)) << down("B")) << 130 << false;
    QTest::newRow("delays count double")
        << (QStringList(keystrokes(30)) << delay("100")) << 128 << true;
    QTest::newRow("one delay too many")
        << (QStringList(keystrokes(30)) << delay("100") << delay("100")) << 132 << false;
}

void TestMacroEncoder::capacity()
{
    QFETCH(QStringList, lines);
    QFETCH(int, streamLength);
    QFETCH(bool, fits);

    const QList<uchar> stream = macro::macroIncode(lines, keyNames());
    QCOMPARE(stream.size(), streamLength);
    macro::SlotBuffer buffer;
    buffer.fill(0xEE);
    QCOMPARE(macro::toSlotBuffer(stream, buffer), fits);
    if (fits) {
        // Every stream byte lands with its pair partner exchanged; the end unit is last.
        for (int i = 0; i < stream.size(); ++i)
            QCOMPARE(buffer[size_t(i ^ 1)], stream.at(i));
        for (int i = stream.size(); i < macro::kSlotBytes; ++i)
            QCOMPARE(buffer[size_t(i)], uchar(0));
    } else {
        // Nothing of an oversized macro may reach a slot.
        for (uchar b : buffer)
            QCOMPARE(b, uchar(0));
    }
}

QTEST_APPLESS_MAIN(TestMacroEncoder)
#include "tst_macro_encoder.moc"
