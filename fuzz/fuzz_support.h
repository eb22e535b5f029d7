#pragma once
// Shared set-up of the fuzz targets: a Qt application object and a private folder for
// the files the readers open.
#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

inline void initQt(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
}

// Writes the input to a new file of the folder (a new name each time, so no reader can
// take an older input's cached parse for it).
inline QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    static unsigned long counter = 0;
    const QString path = folder().filePath(QStringLiteral("%1-%2").arg(++counter).arg(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

// A property every input must keep: a finding when it does not.
inline void expect(bool holds, const char *what, const QString &detail = QString())
{
    if (holds)
        return;
    std::fprintf(stderr, "round trip broken: %s %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace fuzz
