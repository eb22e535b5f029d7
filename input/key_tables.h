#pragma once
// The two fixed tables that turn a key as the desktop reports it (scan code plus
// extended flag) into the USB key code the keyboard, the key-code table and the scene
// use: scan code -> Windows virtual key -> USB usage (Keyboard/Keypad page).
#include <QMap>
#include <QtGlobal>

namespace r5input {

// Key of scanCodeToVk: (scan code << 8) | (1 when the extended flag is set).
constexpr quint16 scanKey(quint16 scanCode, bool extended)
{
    return quint16((scanCode & 0xFF) << 8) | (extended ? 1 : 0);
}

// The virtual key Windows leaves unassigned; it stands for the keypad Enter so that
// keypad Enter and main Enter reach different USB codes.
constexpr quint8 kVkKeypadEnter = 0x0E;

struct KeyTables {
    QMap<quint16, quint8> scanCodeToVk; // 105 entries
    QMap<quint8, quint8> vkToUsb;       // 121 entries

    // Empties both tables and fills them. The flag picks the USB code of virtual key
    // 0xDC: true (layout 0) gives 0x32 (Non-US # and ~), false gives 0x31 (backslash).
    void build(bool layoutIsZero);

    // 0 means "no translation".
    quint8 vkForScanKey(quint16 key) const { return scanCodeToVk.value(key, 0); }
    quint8 usbForVk(quint8 vk) const { return vkToUsb.value(vk, 0); }
};

} // namespace r5input
