#pragma once
// How values read from the INI files turn into lists and numbers. The stored formats were
// defined by an older settings library: a value with no comma is a plain text there, and
// asking it for a list gave an empty list, while asking for a text list gave one element.
// Qt 6 differs (toList() on a text yields its characters), so the rules live here.
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace ini {

// A list value as a list; a single value (no comma in the file) or a missing key gives
// an empty list.
QVariantList toList(const QVariant &value);

// A list value as texts; a single value gives a one-element list, a missing key none.
QStringList toStringList(const QVariant &value);

// A list value's text, or "" when the file held a list (an unquoted comma).
QString toText(const QVariant &value);

// A scene or file value as an integer: numbers are rounded to the nearest integer,
// texts must be decimal integers; anything else is 0.
qint64 toInt(const QVariant &value);

// An unsigned decimal number; anything else (signs, letters, empty) is 0.
quint64 toUInt(const QVariant &value);

// Element i of a list as an integer, 0 when the list is shorter.
qint64 intAt(const QVariantList &list, int i);

} // namespace ini
