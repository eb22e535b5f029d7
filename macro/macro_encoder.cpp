#include "macro/macro_encoder.h"

#include <algorithm>
#include <climits>

namespace macro {

namespace {

void appendKey(QList<uchar> &out, uchar action, const QString &name, const QMap<QString, uchar> &keyNameMap)
{
    const uchar code = keyNameMap.value(name, 0);
    if (code == 0)
        return;
    out.append(action);
    out.append(code);
}

// A positive decimal number too long for 64 bits: as long a wait as any capped one.
bool isHugePositive(const QString &value)
{
    QStringView digits = QStringView(value).trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return false;
    bool nonZero = false;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        nonZero = nonZero || c != QLatin1Char('0');
    }
    return nonZero;
}

void appendDelay(QList<uchar> &out, const QString &value)
{
    bool ok = false;
    qlonglong ms = value.toLongLong(&ok, 10);
    if (!ok && isHugePositive(value)) {
        ms = LLONG_MAX;
        ok = true;
    }
    // Zero, negative and unreadable delays are dropped: only imported files can hold them.
    if (!ok || ms <= 0)
        return;
    const qlonglong units = std::min<qlonglong>(ms / 10, kMaxDelayUnits);
    out.append(0x7F);
    out.append(0x00);
    out.append(static_cast<uchar>((units >> 8) & 0xFF));
    out.append(static_cast<uchar>(units & 0xFF));
}

} // namespace

QList<uchar> macroIncode(const QStringList &lines, const QMap<QString, uchar> &keyNameMap)
{
    QList<uchar> out;
    out.reserve(4 + 2 * lines.size() + 8);
    out.append(0x00);
    out.append(0x01);
    for (const QString &line : lines) {
        // A line shorter than the command field matches no command.
        if (line.size() < kCommandWidth)
            continue;
        const QString command = line.right(kCommandWidth);
        const QString value = line.left(line.size() - kCommandWidth);
        if (command == kDownCommand)
            appendKey(out, 0x01, value, keyNameMap);
        else if (command == kUpCommand)
            appendKey(out, 0x81, value, keyNameMap);
        else if (command == kDelayCommand)
            appendDelay(out, value);
    }
    out.append(0x00);
    out.append(0x00);
    return out;
}

bool toSlotBuffer(const QList<uchar> &stream, SlotBuffer &buffer)
{
    buffer.fill(0);
    if (stream.size() > kSlotBytes)
        return false;
    for (int i = 0; i < stream.size(); ++i)
        buffer[static_cast<size_t>(i ^ 1)] = stream.at(i);
    return true;
}

} // namespace macro
