// Profile files (the data folder's p<n>.bin, imported and exported .pf files), read and
// written back:
// - the line a syntax error is reported on is found exactly when QSettings finds an error;
// - a save over any file either keeps every setting and adds its change, read again, or
//   fails with a reason other than the disk and leaves the file as it was;
// - a file the import check takes in can be saved;
// - the reset works over any file;
// - a file r5ctl reads as a profile, exported and read again, holds the same settings.
#include "fuzz_ini_content.h"
#include "store/ini_syntax.h"
#include "store/profile_content.h"
#include "store/profile_set.h"
#include "store/settings_file.h"

namespace {

const QByteArray kDefault = "[color]\nledType=0, 63, 3, 0, 7, 0, 0\ncolor=0, 0, 0\n";
const QVariantList kLed{9, 8, 7, 6, 5, 4, 3};

// A save as the window makes one; true when it succeeded (and read back as it should).
bool saveChecks(const QString &profile)
{
    const QByteArray before = fuzz::readBytes(profile);
    QString error;
    const bool saved = store::writeSettings(profile, [](QSettings &s) { s.setValue(QStringLiteral("color/ledType"), kLed); },
                                            &error);
    if (!saved) {
        fuzz::expect(!error.contains(QStringLiteral("disk")), "a failed read-back blames the disk:", error);
        fuzz::expect(fuzz::readBytes(profile) == before, "a failed save changed the file");
        return false;
    }
    fuzz::IniContent expected = fuzz::iniContent(before);
    expected.insert(QStringLiteral("color/ledType"), store::SeenValues::flat(kLed));
    fuzz::expect(fuzz::iniContent(fuzz::readBytes(profile)) == expected, "a save changed other settings");
    return true;
}

bool sameContent(const store::ProfileContent &a, const store::ProfileContent &b)
{
    return a.ledType == b.ledType && a.palette == b.palette && a.keyMatrix == b.keyMatrix && a.pictures == b.pictures;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz::expect(ini::syntaxError(bytes).isEmpty() == ini::syntaxProblem(bytes).isEmpty(),
                 "the syntax error found is not the one QSettings finds:", ini::syntaxProblem(bytes));

    const QString input = fuzz::writeBytes(QStringLiteral("import.pf"), bytes);
    const QString profile = fuzz::writeBytes(QStringLiteral("p1.bin"), bytes);
    QString why;
    const bool taken = store::checkSettingsFile(input, &why);
    const bool saved = saveChecks(profile);
    fuzz::expect(!taken || saved, "a file taken in cannot be saved");
    if (taken)
        saveChecks(profile); // and again, over what the first save wrote

    // The reset (or an import of a good file) mends whatever the profile holds.
    QFile::remove(profile);
    const QString damaged = fuzz::writeBytes(QStringLiteral("p1.bin"), bytes);
    auto *settings = new QSettings(damaged, QSettings::IniFormat);
    settings->allKeys();
    const QString defaults = fuzz::writeBytes(QStringLiteral("pD.bin"), kDefault);
    bool ok = false;
    settings = store::replaceProfile(settings, defaults, nullptr, &ok, &why);
    delete settings;
    fuzz::expect(ok, "the reset failed over a damaged profile:", why);
    fuzz::expect(fuzz::readBytes(damaged) == kDefault, "the reset did not restore the default profile");

    store::ProfileContent content;
    QString message;
    if (store::readProfileContent(input, &content, &message)) {
        const QString exported = fuzz::folder().filePath(QStringLiteral("export.pf"));
        fuzz::expect(store::writeProfileContent(exported, content, &message), "an export failed:", message);
        store::ProfileContent again;
        fuzz::expect(store::readProfileContent(exported, &again, &message), "an export cannot be read:", message);
        fuzz::expect(sameContent(content, again), "an export reads back differently");
        QFile::remove(exported);
    }
    for (const QString &f : {input, damaged, defaults})
        QFile::remove(f);
    return 0;
}
