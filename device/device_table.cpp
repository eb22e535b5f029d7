#include "device/device_table.h"

#include <QSettings>

#include <algorithm>

namespace {

// The program looks for the first entry only; a few more leave room for siblings, and a
// table with a huge total cannot make discovery loop for minutes or fill memory.
constexpr int kMaxEntries = 64;

uint16_t hex16(const QSettings &table, const QString &key)
{
    bool ok = false;
    const uint value = table.value(key).toString().trimmed().toUInt(&ok, 16);
    return ok ? static_cast<uint16_t>(value) : 0;
}

} // namespace

QList<DevInfoEntry> readDeviceTable(const QString &tablePath, const QStringList &productNames)
{
    QSettings table(tablePath, QSettings::IniFormat);
    QList<DevInfoEntry> entries;
    // Read once: the count cannot change under the loop. As a 64-bit number, so that a
    // count beyond int is capped rather than wrapped.
    bool ok = false;
    const qlonglong declared = table.value(QStringLiteral("common/total")).toString().trimmed().toLongLong(&ok);
    const int total = ok ? static_cast<int>(std::clamp<qlonglong>(declared, 0, kMaxEntries)) : 0;
    for (int n = 0; n < total; ++n) {
        const QString section = QString::number(n) + QLatin1Char('/');
        DevInfoEntry e;
        e.vid = hex16(table, section + QStringLiteral("vid"));
        e.pid = hex16(table, section + QStringLiteral("pid"));
        e.usagePage = hex16(table, section + QStringLiteral("usagePage"));
        e.usage = hex16(table, section + QStringLiteral("usage"));
        e.usagePage2 = hex16(table, section + QStringLiteral("usagePage2"));
        e.usage2 = hex16(table, section + QStringLiteral("usage2"));
        e.productName = n < productNames.size() ? productNames.at(n) : QString();
        e.reportLength = table.value(section + QStringLiteral("reportLength"), 0).toUInt();
        entries.append(e);
    }
    return entries;
}
