// The application settings file (apConfig.bin) and its factory copy, read and written back:
// - the settings list the scene reads, saved unchanged, reads back the same, and the save
//   keeps every other setting; or the save fails with a reason other than the disk and
//   leaves the file as it was;
// - a factory copy the reset check takes in can be saved once restored;
// - the reset works over any settings file.
#include "fuzz_ini_content.h"
#include "store/ap_config.h"
#include "store/settings_file.h"

namespace {

const QByteArray kFactory = "[common]\nname=R5\ntotal=2\n0=1\n1=1\n";

// Loads the list from path and saves it unchanged, as the scene does on apply; true when
// the save succeeded (and read back as it should).
bool saveChecks(const QString &path)
{
    const QByteArray before = fuzz::readBytes(path);
    QSettings settings(path, QSettings::IniFormat);
    const QVariantList list = store::loadApConfig(settings);
    QString error;
    if (!store::saveApConfig(settings, list, &error)) {
        fuzz::expect(!error.contains(QStringLiteral("disk")), "a failed read-back blames the disk:", error);
        fuzz::expect(fuzz::readBytes(path) == before, "a failed save changed the file");
        return false;
    }
    fuzz::IniContent expected = fuzz::iniContent(before);
    expected.insert(QStringLiteral("common/total"), {QString::number(list.size())});
    for (int i = 0; i < list.size(); ++i)
        expected.insert(QStringLiteral("common/%1").arg(i), store::SeenValues::flat(list.at(i)));
    fuzz::expect(fuzz::iniContent(fuzz::readBytes(path)) == expected, "a save changed other settings");

    const QString copy = fuzz::writeBytes(QStringLiteral("again.bin"), fuzz::readBytes(path));
    {
        QSettings again(copy, QSettings::IniFormat);
        const QVariantList reread = store::loadApConfig(again);
        fuzz::expect(reread.size() == list.size(), "the saved list reads back with another length");
        for (int i = 0; i < list.size(); ++i)
            fuzz::expect(store::SeenValues::flat(reread.at(i)) == store::SeenValues::flat(list.at(i)),
                         "a saved position reads back differently");
    }
    QFile::remove(copy);
    return true;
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
    const QString user = fuzz::writeBytes(QStringLiteral("apConfig.bin"), bytes);
    saveChecks(user);

    // The input as a factory copy: taken in only when a restored copy can be saved.
    const QString factory = fuzz::writeBytes(QStringLiteral("apConfigD.bin"), bytes);
    const QString restored = fuzz::writeBytes(QStringLiteral("restored.bin"), kFactory);
    bool ok = false;
    QString why;
    delete store::resetApConfig(nullptr, restored, factory, nullptr, &ok, &why);
    fuzz::expect(ok == store::checkSettingsFile(factory), "the reset and its check disagree");
    if (ok)
        fuzz::expect(saveChecks(restored), "a restored factory copy cannot be saved");

    // The reset mends whatever the user's file holds.
    const QString good = fuzz::writeBytes(QStringLiteral("good.bin"), kFactory);
    QFile::remove(user);
    const QString damaged = fuzz::writeBytes(QStringLiteral("apConfig.bin"), bytes);
    auto *settings = new QSettings(damaged, QSettings::IniFormat);
    store::loadApConfig(*settings);
    settings->allKeys();
    settings = store::resetApConfig(settings, damaged, good, nullptr, &ok, &why);
    delete settings;
    fuzz::expect(ok, "the reset failed over a damaged settings file:", why);
    fuzz::expect(fuzz::readBytes(damaged) == kFactory, "the reset did not restore the factory copy");

    for (const QString &f : {user, factory, restored, good, damaged})
        QFile::remove(f);
    return 0;
}
