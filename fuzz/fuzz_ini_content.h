#pragma once
// What a fresh QSettings reader finds in an INI file, for the round-trip targets: every
// setting as a list of texts, the form the program compares values in.
#include "fuzz_support.h"
#include "store/seen_values.h"

#include <QMap>
#include <QSettings>
#include <QStringList>

namespace fuzz {

using IniContent = QMap<QString, QStringList>;

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Read from a copy under a new name, so no parse QSettings cached for the file answers.
inline IniContent iniContent(const QByteArray &bytes)
{
    const QString copy = writeInput(QStringLiteral("read.ini"), reinterpret_cast<const uint8_t *>(bytes.constData()),
                                    size_t(bytes.size()));
    IniContent out;
    {
        const QSettings s(copy, QSettings::IniFormat);
        for (const QString &key : s.allKeys())
            out.insert(key, store::SeenValues::flat(s.value(key)));
    }
    QFile::remove(copy);
    return out;
}

inline QString writeBytes(const QString &name, const QByteArray &bytes)
{
    return writeInput(name, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

} // namespace fuzz
