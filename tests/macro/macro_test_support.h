#pragma once
// Helpers shared by the macro tests that talk to the simulated keyboard.
#include "sim/sim_keyboard.h"

#include <QByteArray>
#include <QStringList>

namespace macrotest {

// `count` presses and releases of A, as the macro page writes them.
inline QStringList keystrokes(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("A    [Down]") << QStringLiteral("A      [Up]");
    return lines;
}

inline QByteArray slotBytes(const SimKeyboard &kb, int slot)
{
    const auto s = kb.macroSlot(slot);
    return QByteArray(reinterpret_cast<const char *>(s.data()), int(s.size()));
}

// Hex bytes followed by zeros up to a whole macro slot.
inline QByteArray padded(const QByteArray &hex)
{
    QByteArray b = QByteArray::fromHex(hex);
    b.append(QByteArray(128 - b.size(), '\0'));
    return b;
}

} // namespace macrotest
