// Something else than a regular file in a data file's place (a named pipe, a link to
// /dev/zero, a folder, a socket): every reader of the stored data goes on at once, gets no
// data and says why, as for a damaged file; a save puts a regular file in its place, and a
// folder there is refused. A reader that waits on the pipe is caught by the guard, which
// lets it go on after a while so the test fails instead of hanging.
#include "macro/macro_library.h"
#include "store/ap_config.h"
#include "store/paths.h"
#include "store/profile_content.h"
#include "store/profile_set.h"
#include "store/regular_file.h"
#include "store/settings_file.h"
#include "store_test_support.h"
#include "tests/focus/odd_files.h"
#include "tests/support/special_files.h"

#include <QSettings>
#include <QtTest>

#include <memory>

using storetest::readFile;
using storetest::writeFile;

namespace {

const QByteArray kProfile = "[color]\nledType=1, 63, 3, 0, 0, 0, 0\n";
const QByteArray kSettings = "[common]\nname=R5\ntotal=2\n0=1\n1=1\n";

QString reasonFor(const QString &path, const QString &kind)
{
    return QStringLiteral("%1: not a regular file (%2)").arg(path, specialfiles::kindName(kind));
}

void kindRows()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : specialfiles::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// How a save over the special file of kind ended: ok and the content there, or refused
// with why and the thing left as it was.
void checkSave(const QString &kind, const specialfiles::SpecialFile &special, const QString &path, bool ok,
               const QString &why)
{
    if (kind == QLatin1String("folder")) {
        QVERIFY(!ok);
        QVERIFY2(why.contains(QStringLiteral("not a regular file (a folder)")), qPrintable(why));
        QVERIFY(QFileInfo(path).isDir());
    } else if (kind == QLatin1String("devzero")) {
        // A link that leads out of its folder is never written through, nor replaced.
        QVERIFY(!ok);
        QVERIFY2(why.contains(QStringLiteral("outside its folder")), qPrintable(why));
        QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/zero"));
    } else {
        QVERIFY2(ok, qPrintable(why));
        QVERIFY(QFileInfo(special.saved()).isFile());
        QVERIFY(!QFileInfo(special.saved()).isSymLink());
        QCOMPARE(QFileInfo(path).isSymLink(), kind == QLatin1String("fifo-link"));
    }
}

} // namespace

class TestSpecialFiles : public QObject {
    Q_OBJECT

private slots:
    void settingsFileIsNotRead_data() { kindRows(); }
    void settingsFileIsNotRead();
    void profileIsNotRead_data() { kindRows(); }
    void profileIsNotRead();
    void macroFileIsNoMacro_data() { kindRows(); }
    void macroFileIsNoMacro();
    void settingsSaveAndResetReplaceIt_data() { kindRows(); }
    void settingsSaveAndResetReplaceIt();
    void profileRecordAndLoadReplaceIt_data() { kindRows(); }
    void profileRecordAndLoadReplaceIt();
};

void TestSpecialFiles::settingsFileIsNotRead()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("setting/apConfig.bin");
    const specialfiles::SpecialFile special(path, kind);
    QVERIFY(special.ok());
    QString why;
    bool taken = true;
    {
        oddfiles::FifoGuard guard(special.fifo());
        // As a reset checks its source, and as the window and r5ctl open it.
        taken = store::checkSettingsFile(path, &why);
        QVERIFY2(!guard.finish(), "the check waited for a writer of the named pipe");
    }
    QVERIFY(!taken);
    QCOMPARE(why, reasonFor(path, kind));
    QString opened;
    {
        oddfiles::FifoGuard guard(special.fifo());
        const std::unique_ptr<QSettings> settings(store::openSettings(path, nullptr, &opened));
        QVERIFY2(!guard.finish(), "the settings object waited for a writer of the named pipe");
        QVERIFY(!settings);
    }
    QCOMPARE(opened, reasonFor(path, kind));
}

void TestSpecialFiles::profileIsNotRead()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    paths::setWritableModules(dir.filePath("modules"));
    const QString path = paths::profile(2);
    writeFile(dir, "modules/setting/p1.bin", kProfile);
    const specialfiles::SpecialFile special(path, kind);
    QVERIFY(special.ok());
    store::ProfileContent content;
    QString message;
    bool read = true;
    QStringList problems;
    QList<QSettings *> profiles;
    {
        oddfiles::FifoGuard guard(special.fifo());
        // As r5ctl apply and the window's LOAD read it, and as the window opens its set.
        read = store::readProfileContent(path, &content, &message);
        profiles = store::openProfiles(3, nullptr, &problems);
        QVERIFY2(!guard.finish(), "a reader waited for a writer of the named pipe");
    }
    paths::setWritableModules(QString());
    QVERIFY(!read);
    QVERIFY(content.isEmpty());
    QCOMPARE(message, reasonFor(path, kind));
    QCOMPARE(profiles.size(), 3);
    QVERIFY(profiles.at(0) && profiles.at(2));
    QVERIFY(!profiles.at(1));
    QCOMPARE(problems, QStringList{reasonFor(path, kind)});
    qDeleteAll(profiles);
}

void TestSpecialFiles::macroFileIsNoMacro()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString folder = dir.filePath("macro");
    writeFile(dir, "macro/Kept.bin", "[config]\nindex=1\ntotal=1\nrepeat=1\n[macro]\n0=A    [Down]\n");
    const QString path = folder + "/Odd.bin";
    const specialfiles::SpecialFile special(path, kind);
    QVERIFY(special.ok());
    MacroLibrary library(folder);
    QStringList names;
    QStringList lines{"x"};
    {
        oddfiles::FifoGuard guard(special.fifo());
        // The slot check at every start reads each file of the folder.
        library.initSlots(3);
        names = library.fileNames();
        lines = library.loadLines("Odd");
        QVERIFY2(!guard.finish(), "the library waited for a writer of the named pipe");
    }
    QVERIFY2(!names.contains("Odd.bin"), qPrintable(names.join(", ")));
    QVERIFY(names.contains("Kept.bin"));
    QVERIFY(lines.isEmpty());
    QVERIFY(!library.exists("Odd"));
    // Not a macro, so not the library's to remove either.
    QVERIFY(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
}

void TestSpecialFiles::settingsSaveAndResetReplaceIt()
{
    QFETCH(QString, kind);
    for (const bool reset : {false, true}) {
        QTemporaryDir dir;
        const QString factory = writeFile(dir, "setting/apConfigD.bin", kSettings);
        const QString path = dir.filePath("setting/apConfig.bin");
        const specialfiles::SpecialFile special(path, kind);
        QVERIFY(special.ok());
        bool ok = false;
        QString why;
        {
            oddfiles::FifoGuard guard(special.fifo());
            if (reset) {
                delete store::resetApConfig(nullptr, path, factory, nullptr, &ok, &why);
            } else {
                ok = store::saveApConfig(path, QVariantList{1, 1}, &why);
            }
            QVERIFY2(!guard.finish(), "the write waited for a writer of the named pipe");
        }
        checkSave(kind, special, path, ok, why);
        if (ok) {
            const QSettings written(special.saved(), QSettings::IniFormat);
            QCOMPARE(written.value("common/total").toInt(), 2);
            if (reset)
                QCOMPARE(readFile(special.saved()), kSettings);
        }
    }
}

void TestSpecialFiles::profileRecordAndLoadReplaceIt()
{
    QFETCH(QString, kind);
    for (const bool load : {false, true}) {
        QTemporaryDir dir;
        const QString source = writeFile(dir, "import.pf", kProfile);
        const QString path = dir.filePath("setting/p1.bin");
        const specialfiles::SpecialFile special(path, kind);
        QVERIFY(special.ok());
        bool ok = false;
        QString why;
        {
            oddfiles::FifoGuard guard(special.fifo());
            if (load) {
                // The window's LOAD (and RESET) of a profile whose file it could not open.
                delete store::replaceProfile(path, nullptr, source, nullptr, &ok, &why);
            } else {
                // What r5ctl and the switcher record after sending a profile.
                store::ProfileContent content;
                content.ledType = std::array<uchar, 7>{1, 63, 3, 0, 0, 0, 0};
                ok = store::recordProfileContent(path, content, &why);
            }
            QVERIFY2(!guard.finish(), "the write waited for a writer of the named pipe");
        }
        checkSave(kind, special, path, ok, why);
        if (ok) {
            store::ProfileContent back;
            QVERIFY2(store::readProfileContent(special.saved(), &back, &why), qPrintable(why));
            QVERIFY(back.ledType);
            QCOMPARE(int((*back.ledType)[1]), 63);
        }
    }
}

QTEST_GUILESS_MAIN(TestSpecialFiles)
#include "tst_special_files.moc"
