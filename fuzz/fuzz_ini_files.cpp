// Every reader of the INI files: the first byte picks the file kind, the rest is the file.
#include "store/profile_content.h"
#include "device/device_table.h"
#include "fuzz_support.h"
#include "macro/macro_library.h"
#include "store/ap_config.h"
#include "store/hw_def.h"
#include "store/key_codes.h"
#include "store/languages.h"
#include "store/profile_set.h"

#include <QDir>
#include <QSettings>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] % 8;
    ++data;
    --size;
    switch (kind) {
    case 0: { // device table
        const QString path = fuzz::writeInput(QStringLiteral("DevInfo.ini"), data, size);
        readDeviceTable(path, {QStringLiteral("R5")});
        QFile::remove(path);
        break;
    }
    case 1: { // application settings
        const QString path = fuzz::writeInput(QStringLiteral("apConfig.bin"), data, size);
        {
            QSettings s(path, QSettings::IniFormat);
            store::loadApConfig(s);
            readProductNames(s);
        }
        readWindowTitle(path);
        QFile::remove(path);
        break;
    }
    case 2: { // profiles and exported profiles
        const QString path = fuzz::writeInput(QStringLiteral("p1.pf"), data, size);
        store::ProfileContent content;
        QString message;
        store::readProfileContent(path, &content, &message);
        store::defaultProfileValue(path, QStringLiteral("color/ledType"));
        QFile::remove(path);
        break;
    }
    case 3: { // hardware definition
        const QString path = fuzz::writeInput(QStringLiteral("HWDef.bin"), data, size);
        readHwLimits(path);
        store::loadHWDef(path, 0);
        store::loadHWDef(path, 1);
        QFile::remove(path);
        break;
    }
    case 4: { // key codes
        const QString path = fuzz::writeInput(QStringLiteral("KeyCodeDef.bin"), data, size);
        readKeyNameMap(path);
        store::keyNameMapFrom(store::loadUsbStr(path), store::loadUsbCode(path));
        QFile::remove(path);
        break;
    }
    case 5: { // languages
        QDir(fuzz::folder().path()).mkpath(QStringLiteral("i18n"));
        const QString path = fuzz::writeInput(QStringLiteral("lang.ini"), data, size);
        store::readLanguage(path);
        QFile::remove(path);
        break;
    }
    case 6: // macro files
    case 7: { // exchange files, imported into a macro
        const QString dir = fuzz::folder().filePath(QStringLiteral("macro"));
        QDir().mkpath(dir);
        MacroLibrary library(dir);
        const QString path = fuzz::writeInput(QStringLiteral("m.mc"), data, size);
        const QString name = QStringLiteral("m");
        if (kind == 6) {
            QFile::remove(library.filePath(name));
            QFile::copy(path, library.filePath(name));
        } else {
            if (!library.exists(name))
                library.create();
            library.importFrom(library.fileNames().value(0).chopped(4), path);
        }
        for (const QString &file : library.fileNames()) {
            const QString n = file.chopped(4);
            library.loadLines(n);
            library.loadConfig(n);
        }
        library.initSlots(3);
        for (const QString &file : library.fileNames())
            QFile::remove(dir + QLatin1Char('/') + file);
        QFile::remove(path);
        break;
    }
    }
    return 0;
}
