// Every command: the exact reports the keyboard receives, and what the read commands
// decode from its answers; then the failure paths.
#include "sim_link.h"

#include <QtTest>

using Bytes = QByteArray;
Q_DECLARE_METATYPE(std::vector<uint8_t>)

namespace {

Bytes hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

std::vector<uint8_t> pattern(uint8_t seed, size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

Bytes toBytes(const std::vector<uint8_t> &v)
{
    return Bytes(reinterpret_cast<const char *>(v.data()), static_cast<int>(v.size()));
}

std::vector<SimKeyboard::Report> ofKind(const std::vector<SimKeyboard::Report> &all, SimKeyboard::ReportKind kind)
{
    std::vector<SimKeyboard::Report> out;
    for (const auto &r : all)
        if (r.kind == kind)
            out.push_back(r);
    return out;
}

} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void slotListIsTheScenesInterface();
    void writeCommandReports_data();
    void writeCommandReports();
    void writeCommandsChangeKeyboardState();
    void readCommandsDecode();
    void readCommandsWithoutKeyboard();
    void droppedCommandsPrintTheirCode_data();
    void droppedCommandsPrintTheirCode();
    void malformedRepliesFailTheQuery_data();
    void malformedRepliesFailTheQuery();
    void keyboardRefusesRequestsWithoutMarker_data();
    void keyboardRefusesRequestsWithoutMarker();
};

void TestCommands::slotListIsTheScenesInterface()
{
    // Reachable by name from the scene ("hid"): names, parameter names and order matter.
    const QStringList expected{
        "void swichCurDevice(uint) [did]",
        "void hid_02H_SetKeyboardoption(uchar,uchar,uchar) [byte1,byte2,byte3]",
        "void hid_04H_SetButtonSensitivity(uchar) [sens1]",
        "void hid_08H_SetLEDType(uchar,uchar,uchar,uchar,uchar,uchar,uchar) "
        "[type,brightness,speed,direction,color,bl0,bl1]",
        "void hid_09H_StopMacroSending() []",
        "void hid_0CH_SetKeyMatrix_1(uchar*) [src128]",
        "void hid_0DH_SetKeyMatrix_2(uchar*) [src128]",
        "void hid_0FH_SetISPBootLoader() []",
        "void hid_10H_SetMacroKey(uchar,uchar*) [macroId,src128]",
        "void hid_12H_SetUserPicture(uchar,uchar,uchar*) [index,colorIndex,src128]",
        "void hid_13H_SetRecoveryData() []",
        "void hid_21H_SetCurrentProfile(uchar) [profileId]",
        "void hid_30H_SetSevenColor(uchar*) [src64]",
        "void hid_80H_GetFWVersion(ushort&,uchar&) [version,mode_UsUk]",
        "void hid_82H_GetKeyboardoption(uchar&,uchar&,uchar&) [byte1,byte2,byte3]",
        "void hid_84H_GetButtonSensitivity(uchar&) [sens1]",
        "bool hid_88H_GetLEDType(uchar&,uchar&,uchar&,uchar&,uchar&,uchar&,uchar&) "
        "[type,brightness,speed,direction,color,bl0,bl1]",
        "void hid_8CH_GetKeyMatrix_1(uchar*) [src128]",
        "void hid_8DH_GetKeyMatrix_2(uchar*) [src128]",
        "void hid_90H_GetMacroKey(uchar,uchar*) [macroId,src128]",
        "void hid_92H_GetUserPicture(uchar,uchar,uchar*) [index,colorIndex,src128]",
        "void hid_A1H_GetCurrentProfile(uchar&) [profileId]",
        "bool hid_B0H_GetSevenColor(uchar*) [src64]",
    };
    const QMetaObject &mo = Hid_Thread::staticMetaObject;
    QStringList actual;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() != QMetaMethod::Slot)
            continue;
        QStringList names;
        for (const QByteArray &n : m.parameterNames())
            names << QString::fromLatin1(n);
        actual << QStringLiteral("%1 %2 [%3]").arg(QString::fromLatin1(m.typeName()),
                                                   QString::fromLatin1(m.methodSignature()), names.join(','));
    }
    QCOMPARE(actual, expected);
}

void TestCommands::writeCommandReports_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Bytes>("feature");
    QTest::addColumn<int>("dataLength");

    QTest::newRow("02") << 0x02 << hex("00 02 01 02 03 00 55 AA 00") << 0;
    QTest::newRow("04") << 0x04 << hex("00 04 07 00 00 00 55 AA 00") << 0;
    QTest::newRow("08 has no marker") << 0x08 << hex("00 08 01 02 03 04 05 06 07") << 0;
    QTest::newRow("09") << 0x09 << hex("00 09 AA CC EE 00 55 AA 00") << 0;
    QTest::newRow("0C") << 0x0C << hex("00 0C 00 00 00 00 55 AA 00") << 128;
    QTest::newRow("0D") << 0x0D << hex("00 0D 00 00 00 00 55 AA 00") << 128;
    QTest::newRow("0F fixed pattern") << 0x0F << hex("00 0F AA 55 CC 33 BB 99 EE") << 0;
    QTest::newRow("10") << 0x10 << hex("00 10 00 05 00 00 55 AA 00") << 128;
    QTest::newRow("12") << 0x12 << hex("00 12 00 02 03 00 55 AA 00") << 128;
    QTest::newRow("13") << 0x13 << hex("00 13 FF 1F 00 00 55 AA 00") << 0;
    QTest::newRow("21") << 0x21 << hex("00 21 04 00 00 00 55 AA 00") << 0;
    QTest::newRow("30") << 0x30 << hex("00 30 00 00 00 00 55 AA 00") << 64;
}

void TestCommands::writeCommandReports()
{
    QFETCH(int, code);
    QFETCH(Bytes, feature);
    QFETCH(int, dataLength);

    SimLink link;
    std::vector<uint8_t> data = pattern(static_cast<uint8_t>(code), 128);
    Hid_Thread &hid = *link.hid;
    switch (code) {
    case 0x02: hid.hid_02H_SetKeyboardoption(1, 2, 3); break;
    case 0x04: hid.hid_04H_SetButtonSensitivity(7); break;
    case 0x08: hid.hid_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); break;
    case 0x09: hid.hid_09H_StopMacroSending(); break;
    case 0x0C: hid.hid_0CH_SetKeyMatrix_1(data.data()); break;
    case 0x0D: hid.hid_0DH_SetKeyMatrix_2(data.data()); break;
    case 0x0F: hid.hid_0FH_SetISPBootLoader(); break;
    case 0x10: hid.hid_10H_SetMacroKey(5, data.data()); break;
    case 0x12: hid.hid_12H_SetUserPicture(2, 3, data.data()); break;
    case 0x13: hid.hid_13H_SetRecoveryData(); break;
    case 0x21: hid.hid_21H_SetCurrentProfile(4); break;
    case 0x30: hid.hid_30H_SetSevenColor(data.data()); break;
    }
    // The caller's buffer may change as soon as the slot returns.
    std::fill(data.begin(), data.end(), 0xEE);
    QVERIFY(link.settle());

    const auto reports = link.kb->reports();
    const auto features = ofKind(reports, SimKeyboard::ReportKind::SetFeature);
    QCOMPARE(features.size(), size_t(1));
    QCOMPARE(toBytes(features[0].bytes), feature);

    const auto outputs = ofKind(reports, SimKeyboard::ReportKind::Output);
    QCOMPARE(int(outputs.size()), dataLength / 64);
    const std::vector<uint8_t> expected = pattern(static_cast<uint8_t>(code), 128);
    for (size_t i = 0; i < outputs.size(); ++i) {
        const auto &out = outputs[i].bytes;
        QCOMPARE(out.size(), size_t(65));
        QCOMPARE(out[0], uint8_t(0));
        QVERIFY(std::equal(out.begin() + 1, out.end(), expected.begin() + static_cast<long>(64 * i)));
    }
    QVERIFY(ofKind(reports, SimKeyboard::ReportKind::GetFeature).empty());
    QCOMPARE(link.kb->rejectedRequests(), 0); // every request carries its marker
}

void TestCommands::writeCommandsChangeKeyboardState()
{
    SimLink link;
    Hid_Thread &hid = *link.hid;
    auto low = pattern(1, 128), high = pattern(2, 128), macro = pattern(3, 128), plane = pattern(4, 128),
         palette = pattern(5, 64);
    hid.hid_21H_SetCurrentProfile(3);
    hid.hid_0CH_SetKeyMatrix_1(low.data());
    hid.hid_0DH_SetKeyMatrix_2(high.data());
    hid.hid_10H_SetMacroKey(16, macro.data());
    hid.hid_12H_SetUserPicture(4, 1, plane.data());
    hid.hid_30H_SetSevenColor(palette.data());
    hid.hid_08H_SetLEDType(11, 63, 7, 1, 6, 0x25, 0x4A);
    QVERIFY(link.settle());

    QCOMPARE(link.kb->currentProfile(), uint8_t(3));
    const SimKeyboard::Profile p = link.kb->profile(3);
    QVERIFY(std::equal(low.begin(), low.end(), p.keyMatrix.begin()));
    QVERIFY(std::equal(high.begin(), high.end(), p.keyMatrix.begin() + 128));
    const auto slot = link.kb->macroSlot(16);
    QVERIFY(std::equal(macro.begin(), macro.end(), slot.begin()));
    QVERIFY(std::equal(plane.begin(), plane.end(), p.pictures[4][1].begin()));
    QVERIFY(std::equal(palette.begin(), palette.end(), p.palette.begin()));
    QCOMPARE(p.ledType, (std::array<uint8_t, 7>{11, 63, 7, 1, 6, 0x25, 0x4A}));
}

void TestCommands::readCommandsDecode()
{
    SimLink link;
    Hid_Thread &hid = *link.hid;
    SimKeyboard &kb = *link.kb;
    kb.setFirmwareVersion(0x1A0F);
    kb.setModeByte(0x04);
    kb.setKeyboardOptions({1, 0, 5});
    kb.setCurrentProfile(6);
    SimKeyboard::Profile &p = kb.editProfile(6);
    p.ledType = {9, 40, 2, 1, 3, 0x41, 0x12};
    const auto matrix = pattern(9, 256);
    std::copy(matrix.begin(), matrix.end(), p.keyMatrix.begin());
    const auto palette = pattern(11, 64);
    std::copy(palette.begin(), palette.end(), p.palette.begin());
    const auto plane = pattern(13, 128);
    std::copy(plane.begin(), plane.end(), p.pictures[1][2].begin());
    hid.hid_04H_SetButtonSensitivity(9);
    auto macro = pattern(15, 128);
    hid.hid_10H_SetMacroKey(3, macro.data());
    QVERIFY(link.settle());
    kb.clearReports();

    ushort version = 0;
    uchar mode = 0;
    hid.hid_80H_GetFWVersion(version, mode);
    QCOMPARE(version, ushort(0x1A0F));
    QCOMPARE(mode, uchar(2));

    uchar b1 = 9, b2 = 9, b3 = 9;
    hid.hid_82H_GetKeyboardoption(b1, b2, b3);
    QCOMPARE((std::array<uchar, 3>{b1, b2, b3}), (std::array<uchar, 3>{1, 0, 5}));

    uchar sens = 0;
    hid.hid_84H_GetButtonSensitivity(sens);
    QCOMPARE(sens, uchar(9));

    std::array<uchar, 7> led{};
    QVERIFY(hid.hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6]));
    QCOMPARE(led, (std::array<uchar, 7>{9, 40, 2, 1, 3, 0x41, 0x12}));

    std::array<uchar, 128> half{};
    hid.hid_8CH_GetKeyMatrix_1(half.data());
    QVERIFY(std::equal(half.begin(), half.end(), matrix.begin()));
    hid.hid_8DH_GetKeyMatrix_2(half.data());
    QVERIFY(std::equal(half.begin(), half.end(), matrix.begin() + 128));
    hid.hid_90H_GetMacroKey(3, half.data());
    QVERIFY(std::equal(half.begin(), half.end(), macro.begin()));
    hid.hid_92H_GetUserPicture(1, 2, half.data());
    QVERIFY(std::equal(half.begin(), half.end(), plane.begin()));

    uchar profile = 0;
    hid.hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(6));

    std::array<uchar, 64> colours{};
    QVERIFY(hid.hid_B0H_GetSevenColor(colours.data()));
    QVERIFY(std::equal(colours.begin(), colours.end(), palette.begin()));

    // The requests on the wire, in call order, and the input reports per data phase.
    const auto reports = kb.reports();
    const auto features = ofKind(reports, SimKeyboard::ReportKind::SetFeature);
    const char *expected[] = {"00 80 00 00 00 00 55 AA 00", "00 82 00 00 00 00 55 AA 00",
                              "00 84 00 00 00 00 55 AA 00", "00 88 00 00 00 00 55 AA 00",
                              "00 8C 00 00 00 00 55 AA 00", "00 8D 00 00 00 00 55 AA 00",
                              "00 90 00 03 00 00 55 AA 00", "00 92 00 01 02 00 55 AA 00",
                              "00 A1 00 00 00 00 55 AA 00", "00 B0 00 00 00 00 55 AA 00"};
    QCOMPARE(features.size(), std::size(expected));
    for (size_t i = 0; i < features.size(); ++i)
        QCOMPARE(toBytes(features[i].bytes), hex(expected[i]));
    QCOMPARE(ofKind(reports, SimKeyboard::ReportKind::GetFeature).size(), size_t(10));
    QCOMPARE(ofKind(reports, SimKeyboard::ReportKind::Input).size(), size_t(2 + 2 + 2 + 2 + 1));
    QVERIFY(ofKind(reports, SimKeyboard::ReportKind::Output).empty());
    QCOMPARE(kb.rejectedRequests(), 0);
}

void TestCommands::readCommandsWithoutKeyboard()
{
    SimLink link;
    link.kb->unplug();
    Hid_Thread &hid = *link.hid;
    DebugCapture debug;

    ushort version = 0x0203;
    uchar mode = 1;
    hid.hid_80H_GetFWVersion(version, mode);
    QCOMPARE(version, ushort(0x0203));
    QCOMPARE(mode, uchar(1));

    uchar b1 = 4, b2 = 5, b3 = 6;
    hid.hid_82H_GetKeyboardoption(b1, b2, b3);
    QCOMPARE((std::array<uchar, 3>{b1, b2, b3}), (std::array<uchar, 3>{4, 5, 6}));

    uchar sens = 8;
    hid.hid_84H_GetButtonSensitivity(sens);
    QCOMPARE(sens, uchar(8));

    std::array<uchar, 7> led{1, 2, 3, 4, 5, 6, 7};
    QVERIFY(!hid.hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6]));
    QCOMPARE(led, (std::array<uchar, 7>{1, 2, 3, 4, 5, 6, 7}));

    // A failed profile read is a failure, not profile 1: the caller keeps what it knew.
    uchar profile = 5;
    hid.hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(5));
    QVERIFY(!hid.readCurrentProfile(profile));
    QCOMPARE(profile, uchar(5));
    QCOMPARE(hid.lastError(), TransferError::NoDevice);

    std::array<uchar, 64> colours;
    colours.fill(0x33);
    QVERIFY(!hid.hid_B0H_GetSevenColor(colours.data()));
    QVERIFY(std::all_of(colours.begin(), colours.end(), [](uchar c) { return c == 0x33; }));

    std::array<uchar, 128> half;
    half.fill(0x44);
    hid.hid_8CH_GetKeyMatrix_1(half.data());
    QVERIFY(std::all_of(half.begin(), half.end(), [](uchar c) { return c == 0x44; }));

    QVERIFY(debug.lines().isEmpty());
    QVERIFY(link.kb->reports().empty());
    QVERIFY(hid.isIdle());
    // The failed open emptied the path: the keyboard counts as gone until rediscovery.
    QVERIFY(hid.deviceList().value(0).commandPath.isEmpty());
}

void TestCommands::droppedCommandsPrintTheirCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("08") << 0x08 << "cmd Failed 08";
    QTest::newRow("0C upper-case hex") << 0x0C << "cmd Failed 0C";
    QTest::newRow("30") << 0x30 << "cmd Failed 30";
    QTest::newRow("read A1") << 0xA1 << "cmd Failed";
    QTest::newRow("read 88") << 0x88 << "cmd Failed";
}

void TestCommands::droppedCommandsPrintTheirCode()
{
    QFETCH(int, code);
    QFETCH(QString, message);

    SimLink link;
    Hid_Thread &hid = *link.hid;
    // A keyboard that holds on to a key-matrix half longer than the link waits.
    link.kb->holdWrites(true);
    std::array<uchar, 128> data{};
    hid.hid_0CH_SetKeyMatrix_1(data.data());
    QVERIFY(!hid.isIdle());

    DebugCapture debug;
    std::array<uchar, 7> led{1, 2, 3, 4, 5, 6, 7};
    uchar profile = 7;
    switch (code) {
    case 0x08: hid.hid_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1); break;
    case 0x0C: hid.hid_0CH_SetKeyMatrix_1(data.data()); break;
    case 0x30: hid.hid_30H_SetSevenColor(data.data()); break;
    case 0xA1: hid.hid_A1H_GetCurrentProfile(profile); break;
    case 0x88: QVERIFY(!hid.hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6])); break;
    }
    QCOMPARE(debug.lines(), QStringList{message});
    // A dropped read leaves its outputs alone (a failed one would give profile 0).
    QCOMPARE(profile, uchar(7));
    QCOMPARE(led, (std::array<uchar, 7>{1, 2, 3, 4, 5, 6, 7}));

    link.kb->holdWrites(false);
    QVERIFY(link.settle());
    const auto features = ofKind(link.kb->reports(), SimKeyboard::ReportKind::SetFeature);
    QCOMPARE(features.size(), size_t(1)); // only the slow command went out
}

void TestCommands::malformedRepliesFailTheQuery_data()
{
    QTest::addColumn<int>("replyLength"); // 0: the whole report
    QTest::addColumn<int>("reportId");
    QTest::addColumn<int>("echo"); // 0: the request's own code
    QTest::newRow("id and echo only") << 2 << 0 << 0;
    QTest::newRow("five bytes") << 5 << 0 << 0;
    QTest::newRow("one byte short") << 8 << 0 << 0;
    QTest::newRow("report id 1") << 0 << 1 << 0;
    // Another program's request came in between: the keyboard answers that one.
    QTest::newRow("reply to a 21H request") << 0 << 0 << 0x21;
    QTest::newRow("reply to another read") << 0 << 0 << 0x84;
}

void TestCommands::malformedRepliesFailTheQuery()
{
    QFETCH(int, replyLength);
    QFETCH(int, reportId);
    QFETCH(int, echo);
    SimLink link;
    SimKeyboard &kb = *link.kb;
    kb.setCurrentProfile(6);
    kb.editProfile(6).ledType = {9, 40, 2, 1, 3, 0x41, 0x12};
    kb.setKeyboardOptions({1, 0, 5});
    kb.setFeatureReplyLength(static_cast<size_t>(replyLength));
    kb.setFeatureReplyReportId(static_cast<uint8_t>(reportId));
    kb.setFeatureReplyEcho(static_cast<uint8_t>(echo));
    Hid_Thread &hid = *link.hid;
    DebugCapture debug;

    // No half-read values: the query fails and its outputs follow the failure rules.
    std::array<uchar, 7> led{1, 2, 3, 4, 5, 6, 7};
    QVERIFY(!hid.hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6]));
    QCOMPARE(led, (std::array<uchar, 7>{1, 2, 3, 4, 5, 6, 7}));
    uchar b1 = 7, b2 = 8, b3 = 9;
    hid.hid_82H_GetKeyboardoption(b1, b2, b3);
    QCOMPARE((std::array<uchar, 3>{b1, b2, b3}), (std::array<uchar, 3>{7, 8, 9}));
    uchar profile = 3;
    QVERIFY(!hid.readCurrentProfile(profile));
    QCOMPARE(profile, uchar(3));
    QCOMPARE(hid.lastError(), TransferError::WrongReply);
    ushort version = 0x0203;
    uchar layout = 1;
    QVERIFY(!hid.readFirmware(version, layout));
    QCOMPARE(version, ushort(0x0203));
    std::array<uchar, 128> half;
    half.fill(0x44);
    hid.hid_8CH_GetKeyMatrix_1(half.data());
    QVERIFY(std::all_of(half.begin(), half.end(), [](uchar c) { return c == 0x44; }));
    QVERIFY(debug.lines().isEmpty());
    QVERIFY(hid.isIdle());

    // A well-formed answer is taken again.
    kb.setFeatureReplyLength(0);
    kb.setFeatureReplyReportId(0);
    kb.setFeatureReplyEcho(0);
    QVERIFY(hid.hid_88H_GetLEDType(led[0], led[1], led[2], led[3], led[4], led[5], led[6]));
    QCOMPARE(led, (std::array<uchar, 7>{9, 40, 2, 1, 3, 0x41, 0x12}));
}

void TestCommands::keyboardRefusesRequestsWithoutMarker_data()
{
    QTest::addColumn<Bytes>("request");
    QTest::addColumn<bool>("taken");
    QTest::newRow("21 with marker") << hex("00 21 04 00 00 00 55 AA 00") << true;
    QTest::newRow("21 without marker") << hex("00 21 04 00 00 00 00 00 00") << false;
    QTest::newRow("21 marker reversed") << hex("00 21 04 00 00 00 AA 55 00") << false;
    QTest::newRow("08 needs none") << hex("00 08 04 02 03 04 05 06 07") << true;
}

void TestCommands::keyboardRefusesRequestsWithoutMarker()
{
    // The simulated keyboard checks what a real one checks, so a link that lost the
    // marker would fail these tests instead of passing unnoticed.
    QFETCH(Bytes, request);
    QFETCH(bool, taken);
    SimKeyboard kb;
    const auto *bytes = reinterpret_cast<const unsigned char *>(request.constData());
    const int result = kb.onSendFeature(kb.generation(), bytes, size_t(request.size()));
    QCOMPARE(result >= 0, taken);
    QCOMPARE(kb.rejectedRequests(), taken ? 0 : 1);
    const bool applied = request.at(1) == 0x21 ? kb.currentProfile() == 4 : kb.profile(0).ledType[0] == 4;
    QCOMPARE(applied, taken);
}

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"
