#pragma once
// A throw-away installation folder (./modules/setting with a hardware definition) made the
// working directory for one test, as the program's own folder is at run time.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/scripted_dialogs.h"

class Installation {
public:
    explicit Installation(int maxProfile = 3, int kbLayoutType = 0)
        : previous(QDir::currentPath())
    {
        QDir(dir.path()).mkpath(QStringLiteral("modules/setting"));
        QDir(dir.path()).mkpath(QStringLiteral("modules/media"));
        QDir(dir.path()).mkpath(QStringLiteral("desktop"));
        QSettings hw(dir.filePath(QStringLiteral("modules/setting/HWDef.bin")), QSettings::IniFormat);
        hw.setValue(QStringLiteral("common/maxProfile"), maxProfile);
        hw.setValue(QStringLiteral("common/kbLayoutType"), kbLayoutType);
        hw.setValue(QStringLiteral("common/maxMacro"), 17);
        hw.sync();
        QDir::setCurrent(dir.path());
    }
    ~Installation() { QDir::setCurrent(previous); }

    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString profilePath(int n) const { return path(QStringLiteral("modules/setting/p%1.bin").arg(n)); }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool write(const QString &file, const QByteArray &content)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
    }

    QTemporaryDir dir;

private:
    QString previous;
};

