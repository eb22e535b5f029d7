#include "store/hw_def.h"

#include "store/ini_values.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <climits>

namespace {

int toIntClamped(qint64 v)
{
    return static_cast<int>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

} // namespace

HwLimits readHwLimits(const QString &hwDefPath)
{
    HwLimits limits;
    if (!QFileInfo(hwDefPath).isFile())
        return limits;
    QSettings settings(hwDefPath, QSettings::IniFormat);
    limits.kbLayoutType = static_cast<uchar>(ini::toUInt(settings.value(QStringLiteral("common/kbLayoutType"))) & 0xFF);
    limits.maxMacro = static_cast<uchar>(std::min<quint64>(ini::toUInt(settings.value(QStringLiteral("common/maxMacro"))), 255));
    limits.maxProfile = static_cast<uchar>(std::min<quint64>(ini::toUInt(settings.value(QStringLiteral("common/maxProfile"))), 10));
    return limits;
}

namespace store {

QVariantList loadHWDef(const QString &hwDefPath, uchar layout)
{
    const QString group = QString::number(layout);
    if (!QFileInfo(hwDefPath).isFile())
        return {0, 0};
    QSettings settings(hwDefPath, QSettings::IniFormat);
    settings.beginGroup(group);
    const int n = toIntClamped(ini::toInt(settings.value(QStringLiteral("total_HW"))));
    const int m = toIntClamped(ini::toInt(settings.value(QStringLiteral("total_FW"))));
    if (n <= 0)
        return {n, m};

    // Only entry lines that exist are returned, in number order: a missing line would
    // otherwise become a phantom key on matrix slot 0. Element 0 counts the entries
    // returned, so the list always holds exactly 2 + 6 x element 0 values. Walking the
    // keys present (not 1 .. N) keeps a damaged total_HW from costing time or memory.
    QList<int> numbers;
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        if (key.isEmpty() || !key.at(0).isDigit() || key.at(0) == QLatin1Char('0'))
            continue;
        bool ok = false;
        const int i = key.toInt(&ok, 10);
        if (ok && i >= 1 && i <= n)
            numbers.append(i);
    }
    std::sort(numbers.begin(), numbers.end());

    QVariantList result;
    result.reserve(2 + 6 * numbers.size());
    result << static_cast<int>(numbers.size()) << m;
    for (int i : numbers) {
        // A key entry is a list; a line with a single value (no comma) reads as an empty
        // list, like every list of these files, and so as a key of zeros without a label.
        const QVariantList entry = ini::toList(settings.value(QString::number(i)));
        const auto textAt = [&entry](int k) { return k < entry.size() ? entry.at(k).toString() : QString(); };
        const auto intAt = [&textAt](int k) { return toIntClamped(ini::toInt(textAt(k))); };
        result << intAt(0) << intAt(1) << intAt(2) << textAt(3) << intAt(4)
               << static_cast<uint>(std::min<quint64>(ini::toUInt(textAt(5)), UINT_MAX));
    }
    return result;
}

} // namespace store
