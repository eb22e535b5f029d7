// Key translation: scan code (+ extended flag, + Alt) -> USB key code, and Linux key
// codes -> the scan codes those tables expect.
#include "input/hook_core.h"
#include "input/key_tables.h"
#include "input/linux_keys.h"

#include <QHash>
#include <QSet>
#include <QTest>

#include <linux/input-event-codes.h>

using namespace r5input;

class TstInputTables : public QObject {
    Q_OBJECT
private slots:
    void tableSizes();
    void scanTranslation_data();
    void scanTranslation();
    void unreachableVirtualKeys_data();
    void unreachableVirtualKeys();
    void rebuildReplacesLayoutEntry();
    void linuxTranslation_data();
    void linuxTranslation();
    void altPrintScreenBecomesSysRq();
    void everyLinuxKeyMeetsTheTables();
    void distinctLinuxKeysGiveDistinctCodes();
    void xButtons_data();
    void xButtons();
    void evdevButtons_data();
    void evdevButtons();
};

void TstInputTables::tableSizes()
{
    KeyTables t;
    t.build(true);
    QCOMPARE(t.scanCodeToVk.size(), 105);
    QCOMPARE(t.vkToUsb.size(), 121);
    int extended = 0;
    for (auto it = t.scanCodeToVk.cbegin(); it != t.scanCodeToVk.cend(); ++it)
        extended += it.key() & 1;
    QCOMPARE(extended, 19);
}

void TstInputTables::scanTranslation_data()
{
    QTest::addColumn<uint>("scan");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("layoutIsZero");
    QTest::addColumn<int>("usb");

    QTest::newRow("A") << 0x1Eu << false << false << true << 0x04;
    QTest::newRow("Enter") << 0x1Cu << false << false << true << 0x28;
    QTest::newRow("keypad Enter") << 0x1Cu << true << false << true << 0x58;
    QTest::newRow("left Control") << 0x1Du << false << false << true << 0xE0;
    QTest::newRow("right Control") << 0x1Du << true << false << true << 0xE4;
    QTest::newRow("keypad 7") << 0x47u << false << false << true << 0x5F;
    QTest::newRow("Home") << 0x47u << true << false << true << 0x4A;
    QTest::newRow("Pause (0x45)") << 0x45u << false << false << true << 0x48;
    QTest::newRow("Num Lock (0x45 ext)") << 0x45u << true << false << true << 0x53;
    QTest::newRow("Scroll Lock") << 0x46u << false << false << true << 0x47;
    QTest::newRow("Pause (0x46 ext)") << 0x46u << true << false << true << 0x48;
    QTest::newRow("Print Screen") << 0x37u << true << false << true << 0x46;
    QTest::newRow("keypad *") << 0x37u << false << false << true << 0x55;
    QTest::newRow("Alt+Print Screen") << 0x54u << false << true << true << 0x46;
    QTest::newRow("0x54 without Alt") << 0x54u << false << false << true << 0;
    QTest::newRow("0x2B layout 0") << 0x2Bu << false << false << true << 0x32;
    QTest::newRow("0x2B other layout") << 0x2Bu << false << false << false << 0x31;
    QTest::newRow("right Shift ext") << 0x36u << true << false << true << 0xE5;
    QTest::newRow("0x36 not extended") << 0x36u << false << false << true << 0;
    QTest::newRow("right Windows") << 0x5Cu << true << false << true << 0;
    QTest::newRow("left Windows") << 0x5Bu << true << false << true << 0xE3;
    QTest::newRow("digit 1") << 0x02u << false << false << true << 0x1E;
    QTest::newRow("digit 0") << 0x0Bu << false << false << true << 0x27;
    QTest::newRow("F1") << 0x3Bu << false << false << true << 0x3A;
    QTest::newRow("F12") << 0x58u << false << false << true << 0x45;
    QTest::newRow("F23 (0x6E)") << 0x6Eu << false << false << true << 0x72;
    QTest::newRow("keypad .") << 0x53u << false << false << true << 0x63;
    QTest::newRow("Delete") << 0x53u << true << false << true << 0x4C;
    QTest::newRow("key left of Z") << 0x56u << false << false << true << 0x64;
    QTest::newRow("keypad /") << 0x35u << true << false << true << 0x54;
    QTest::newRow("slash") << 0x35u << false << false << true << 0x38;
    QTest::newRow("Alt held does not change A") << 0x1Eu << false << true << true << 0x04;
    QTest::newRow("scan above 0xFF") << 0x11Eu << false << false << true << 0;
    QTest::newRow("scan 0") << 0x00u << false << false << true << 0;
}

void TstInputTables::scanTranslation()
{
    QFETCH(uint, scan);
    QFETCH(bool, extended);
    QFETCH(bool, alt);
    QFETCH(bool, layoutIsZero);
    QFETCH(int, usb);
    HookCore core(layoutIsZero);
    KeyNotification n;
    n.scanCode = scan;
    n.extended = extended;
    n.altDown = alt;
    n.isDown = true;
    QCOMPARE(int(core.translate(n)), usb);
}

void TstInputTables::unreachableVirtualKeys_data()
{
    QTest::addColumn<int>("vk");
    QTest::addColumn<int>("usb");
    QTest::newRow("right Windows") << 0x5C << 0xE7;
    QTest::newRow("F13") << 0x7C << 0x68;
    QTest::newRow("F24") << 0x87 << 0x73;
    QTest::newRow("International 1") << 0xC1 << 0x87;
    QTest::newRow("keypad comma") << 0xC2 << 0x85;
    QTest::newRow("International 5") << 0xEB << 0x8B;
    QTest::newRow("Power") << 0xFF << 0x66;
    QTest::newRow("Z") << 0x5A << 0x1D;
    QTest::newRow("keypad 9") << 0x69 << 0x61;
    QTest::newRow("unassigned") << 0x07 << 0;
}

void TstInputTables::unreachableVirtualKeys()
{
    QFETCH(int, vk);
    QFETCH(int, usb);
    KeyTables t;
    t.build(true);
    QCOMPARE(int(t.usbForVk(quint8(vk))), usb);
}

void TstInputTables::rebuildReplacesLayoutEntry()
{
    KeyTables t;
    t.build(true);
    QCOMPARE(int(t.usbForVk(0xDC)), 0x32);
    t.build(false);
    QCOMPARE(int(t.usbForVk(0xDC)), 0x31);
    QCOMPARE(t.vkToUsb.size(), 121);
    QCOMPARE(t.scanCodeToVk.size(), 105);
}

void TstInputTables::linuxTranslation_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("layoutIsZero");
    QTest::addColumn<int>("usb");

    QTest::newRow("A") << KEY_A << true << 0x04;
    QTest::newRow("Enter") << KEY_ENTER << true << 0x28;
    QTest::newRow("keypad Enter") << KEY_KPENTER << true << 0x58;
    QTest::newRow("Pause") << KEY_PAUSE << true << 0x48;
    QTest::newRow("Ctrl+Pause (Break)") << KEY_BREAK << true << 0x48;
    QTest::newRow("Scroll Lock") << KEY_SCROLLLOCK << true << 0x47;
    QTest::newRow("Num Lock") << KEY_NUMLOCK << true << 0x53;
    QTest::newRow("Print Screen") << KEY_SYSRQ << true << 0x46;
    QTest::newRow("left Control") << KEY_LEFTCTRL << true << 0xE0;
    QTest::newRow("right Control") << KEY_RIGHTCTRL << true << 0xE4;
    QTest::newRow("left Shift") << KEY_LEFTSHIFT << true << 0xE1;
    QTest::newRow("right Shift") << KEY_RIGHTSHIFT << true << 0xE5;
    QTest::newRow("left Alt") << KEY_LEFTALT << true << 0xE2;
    QTest::newRow("right Alt") << KEY_RIGHTALT << true << 0xE6;
    QTest::newRow("left Meta") << KEY_LEFTMETA << true << 0xE3;
    QTest::newRow("right Meta (no table entry)") << KEY_RIGHTMETA << true << 0;
    QTest::newRow("Menu") << KEY_COMPOSE << true << 0x65;
    QTest::newRow("Home") << KEY_HOME << true << 0x4A;
    QTest::newRow("keypad 7") << KEY_KP7 << true << 0x5F;
    QTest::newRow("Up") << KEY_UP << true << 0x52;
    QTest::newRow("Page Down") << KEY_PAGEDOWN << true << 0x4E;
    QTest::newRow("Insert") << KEY_INSERT << true << 0x49;
    QTest::newRow("Delete") << KEY_DELETE << true << 0x4C;
    QTest::newRow("keypad /") << KEY_KPSLASH << true << 0x54;
    QTest::newRow("keypad *") << KEY_KPASTERISK << true << 0x55;
    QTest::newRow("backslash layout 0") << KEY_BACKSLASH << true << 0x32;
    QTest::newRow("backslash other layout") << KEY_BACKSLASH << false << 0x31;
    QTest::newRow("key left of Z") << KEY_102ND << true << 0x64;
    QTest::newRow("grave") << KEY_GRAVE << true << 0x35;
    QTest::newRow("F11") << KEY_F11 << true << 0x44;
    QTest::newRow("F12") << KEY_F12 << true << 0x45;
    QTest::newRow("F23") << KEY_F23 << true << 0x72;
    QTest::newRow("F13 (no table entry)") << KEY_F13 << true << 0;
    QTest::newRow("Mute (no scan code)") << KEY_MUTE << true << 0;
    QTest::newRow("reserved 0") << KEY_RESERVED << true << 0;
}

void TstInputTables::linuxTranslation()
{
    QFETCH(int, code);
    QFETCH(bool, layoutIsZero);
    QFETCH(int, usb);
    HookCore core(layoutIsZero);
    LinuxKeyState keys;
    KeyNotification n;
    const quint8 got = keys.notification(quint16(code), true, &n) ? core.translate(n) : 0;
    QCOMPARE(int(got), usb);
}

void TstInputTables::altPrintScreenBecomesSysRq()
{
    HookCore core;
    LinuxKeyState keys;
    KeyNotification n;
    QVERIFY(keys.notification(KEY_RIGHTALT, true, &n));
    QVERIFY(keys.notification(KEY_SYSRQ, true, &n));
    QCOMPARE(n.scanCode, 0x54u);
    QVERIFY(n.altDown);
    QVERIFY(!n.extended);
    QCOMPARE(int(core.translate(n)), 0x46);

    // Alt released: Print Screen is the extended 0x37 again.
    QVERIFY(keys.notification(KEY_RIGHTALT, false, &n));
    QVERIFY(keys.notification(KEY_SYSRQ, false, &n));
    QCOMPARE(n.scanCode, 0x37u);
    QVERIFY(n.extended);
    QVERIFY(!n.altDown);
    QCOMPARE(int(core.translate(n)), 0x46);
}

// Every Linux key the map knows must translate, apart from the few keys the tables
// leave out, and together they must reach every entry of the scan-code table; a typo
// in the map shows here.
void TstInputTables::everyLinuxKeyMeetsTheTables()
{
    HookCore core;
    const QSet<int> leftOut = {KEY_RIGHTMETA, KEY_F13, KEY_F14, KEY_F15, KEY_F16, KEY_F17, KEY_F18,
                               KEY_F19, KEY_F20, KEY_F21, KEY_F22, KEY_F24};
    QSet<quint16> reached;
    for (int code = 0; code <= KEY_MAX; ++code) {
        ScanCode sc;
        if (!scanCodeForLinuxKey(quint16(code), &sc))
            continue;
        KeyNotification n;
        n.scanCode = sc.scan;
        n.extended = sc.extended;
        const bool translated = core.translate(n) != 0;
        QVERIFY2(translated != leftOut.contains(code),
                 qPrintable(QStringLiteral("Linux key %1 -> scan %2").arg(code).arg(sc.scan, 0, 16)));
        if (core.tables().scanCodeToVk.contains(scanKey(sc.scan, sc.extended)))
            reached.insert(scanKey(sc.scan, sc.extended));
    }
    const QList<quint16> tableKeys = core.tables().scanCodeToVk.keys();
    QCOMPARE(reached, QSet<quint16>(tableKeys.cbegin(), tableKeys.cend()));
}

void TstInputTables::distinctLinuxKeysGiveDistinctCodes()
{
    HookCore core;
    QHash<int, int> byUsb;
    for (int code = 0; code <= KEY_MAX; ++code) {
        if (code == KEY_BREAK) // Ctrl+Pause is Pause on purpose
            continue;
        LinuxKeyState keys;
        KeyNotification n;
        if (!keys.notification(quint16(code), true, &n))
            continue;
        const int usb = core.translate(n);
        if (!usb)
            continue;
        QVERIFY2(!byUsb.contains(usb),
                 qPrintable(QStringLiteral("keys %1 and %2 both give %3").arg(byUsb.value(usb)).arg(code).arg(usb, 0, 16)));
        byUsb.insert(usb, code);
    }
    QCOMPARE(byUsb.size(), 105); // one per entry of the scan-code table
}

void TstInputTables::xButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("isDown");
    QTest::addColumn<int>("code"); // 0: not reported
    QTest::addColumn<bool>("reportedDown");
    QTest::newRow("left down") << 1 << true << 0xF0 << true;
    QTest::newRow("left up") << 1 << false << 0xF0 << false;
    QTest::newRow("middle down") << 2 << true << 0xF2 << true;
    QTest::newRow("right down") << 3 << true << 0xF1 << true;
    QTest::newRow("right up") << 3 << false << 0xF1 << false;
    QTest::newRow("wheel up") << 4 << true << 0 << false;
    QTest::newRow("wheel down") << 5 << true << 0 << false;
    QTest::newRow("wheel left") << 6 << true << 0 << false;
    QTest::newRow("back") << 8 << true << 0 << false;
    QTest::newRow("forward") << 9 << true << 0 << false;
    QTest::newRow("button 12") << 12 << true << 0 << false;
}

void TstInputTables::xButtons()
{
    QFETCH(int, button);
    QFETCH(bool, isDown);
    QFETCH(int, code);
    QFETCH(bool, reportedDown);
    MouseMessage message;
    quint8 got = 0;
    bool down = false;
    if (mouseMessageForXButton(button, isDown, &message) && !mouseButtonFor(message, &got, &down))
        got = 0;
    QCOMPARE(int(got), code);
    if (code)
        QCOMPARE(down, reportedDown);
}

void TstInputTables::evdevButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("code");
    QTest::newRow("BTN_LEFT") << BTN_LEFT << 0xF0;
    QTest::newRow("BTN_RIGHT") << BTN_RIGHT << 0xF1;
    QTest::newRow("BTN_MIDDLE") << BTN_MIDDLE << 0xF2;
    QTest::newRow("BTN_SIDE") << BTN_SIDE << 0;
    QTest::newRow("BTN_EXTRA") << BTN_EXTRA << 0;
    QTest::newRow("BTN_TOUCH") << BTN_TOUCH << 0;
}

void TstInputTables::evdevButtons()
{
    QFETCH(int, button);
    QFETCH(int, code);
    for (bool isDown : {true, false}) {
        MouseMessage message;
        quint8 got = 0;
        bool down = !isDown;
        if (mouseMessageForEvdevButton(quint16(button), isDown, &message) && !mouseButtonFor(message, &got, &down))
            got = 0;
        QCOMPARE(int(got), code);
        if (code)
            QCOMPARE(down, isDown);
    }
}

QTEST_GUILESS_MAIN(TstInputTables)
#include "tst_input_tables.moc"
