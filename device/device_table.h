#pragma once
// The built-in table of supported keyboards and the records discovery keeps.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct DevInfoEntry {
    uint16_t vid = 0;
    uint16_t pid = 0;
    uint16_t usagePage = 0;  // command interface
    uint16_t usage = 0;
    uint16_t usagePage2 = 0; // event interface
    uint16_t usage2 = 0;
    QString productName;
    uint32_t reportLength = 0;
};

struct DeviceLink {
    int index = 0;
    QString productName;
    QString commandPath; // empty: not present
    QString eventPath;   // empty: not present
    int reportLength = 0;
};

// Reads the device table (INI) at tablePath: at most the first 64 entries. Element N of
// productNames names entry N; a shorter list gives empty names.
QList<DevInfoEntry> readDeviceTable(const QString &tablePath, const QStringList &productNames);
