#pragma once
// The key-code table (KeyCodeDef.bin): key names and the USB key codes they stand for.
#include <QMap>
#include <QString>
#include <QVariantList>

namespace store {

// common/usbStr as texts, common/usbCode as the texts of the file; a missing file or key,
// or a single value (no comma), gives an empty list.
QVariantList loadUsbStr(const QString &keyCodeDefPath);
QVariantList loadUsbCode(const QString &keyCodeDefPath);

// Pairs names[i] with codes[i] for i below the shorter length; codes are unsigned decimal
// numbers kept in their low 8 bits; a repeated name takes its last code.
QMap<QString, uchar> keyNameMapFrom(const QVariantList &names, const QVariantList &codes);

} // namespace store

// The key-name map of a key-code table file (empty when the file is missing).
QMap<QString, uchar> readKeyNameMap(const QString &keyCodeDefPath);

// A key name's code; 0 (no key) for a name that is not in the map.
uchar keyCodeForName(const QMap<QString, uchar> &keyNameMap, const QString &name);
