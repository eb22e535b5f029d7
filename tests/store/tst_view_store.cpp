// The view's slots for the stored data, on a throw-away installation folder made the
// working directory as the program's own folder is at run time.
#include "store/paths.h"
#include "store_test_support.h"
#include "tests/support/scripted_dialogs.h"
#include "view/myqquickview.h"

#include <QDirIterator>
#include <QSettings>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using storetest::readFile;
using storetest::writeFile;

namespace {

const QByteArray kUser = "[common]\nname=Mine\ntotal=3\n0=1\n1=2\n2=1\n";
const QByteArray kFactory = "[common]\nname=R5-UDOROVIV\ntotal=2\n0=1\n1=1\n";

class Installation {
public:
    Installation() : previous(QDir::currentPath())
    {
        writeFile(dir, "modules/setting/HWDef.bin",
                  "[common]\nkbLayoutType=1\nmaxMacro=16\nmaxProfile=2\n"
                  "[0]\ntotal_HW=1\ntotal_FW=128\n1=2, 22, 1, Esc, 0, 41\n"
                  "[1]\ntotal_HW=1\ntotal_FW=16\n1=5, 5, 2, Other, 3, 4\n");
        writeFile(dir, "modules/setting/KeyCodeDef.bin", "[common]\nusbStr=A, B, MS-L\nusbCode=4, 5, 240\n");
        writeFile(dir, "modules/setting/apConfig.bin", kUser);
        writeFile(dir, "modules/setting/apConfigD.bin", kFactory);
        writeFile(dir, "modules/i18n/lang_031000.ini",
                  "[font]\nfamily=DejaVu Sans\ntotal=2\n[strings]\n1=OPTIONS\n2=LOOP\n"
                  "[msg]\n0=M0\n1=M1\n2=M2\n3=M3\n");
        writeFile(dir, "modules/i18n/lang_025044.ini",
                  "[font]\nfamily=WenQuanYi Micro Hei\ntotal=1\n[strings]\n1=选项\n[msg]\n0=宏过长\n");
        QDir(dir.path()).mkpath("modules/img/skin1");
        QDir::setCurrent(dir.path());
    }
    ~Installation() { QDir::setCurrent(previous); }

    QString path(const QString &relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;

private:
    QString previous;
};

// Runs as an unprivileged user for a while (root reads every file whatever its mode).
class AsNobody {
public:
    explicit AsNobody(const QString &tree)
    {
        if (::geteuid() != 0)
            return;
        QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList all{tree};
        while (it.hasNext())
            all << it.next();
        for (const QString &p : all)
            if (::chown(QFile::encodeName(p).constData(), 65534, 65534) != 0)
                qWarning("chown failed");
        dropped = ::seteuid(65534) == 0;
    }
    ~AsNobody()
    {
        if (dropped && ::seteuid(0) != 0)
            qFatal("cannot regain privileges");
    }

private:
    bool dropped = false;
};

// A view whose warnings are kept instead of shown.
struct View {
    std::unique_ptr<myQQuickView> view = std::make_unique<myQQuickView>();
    ScriptedDialogs *dialogs = nullptr;
    View()
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        view->setDialogs(std::move(scripted));
    }
    myQQuickView *operator->() const { return view.get(); }
};

} // namespace

class TestViewStore : public QObject {
    Q_OBJECT

private slots:
    void applicationSettingsRoundTrip();
    void resetRestoresFactorySettings();
    void resetWithoutFactoryCopyKeepsSettings();
    void resetWithUnreadableFactoryCopyKeepsSettings();
    void resetInReadOnlyFolderKeepsSettings();
    void resetWithDamagedFactoryCopySaysWhy();
    void failedSaveIsToldOnce();
    void hardwareDefinitionFollowsLayout();
    void keyCodeLists();
    void keyNameMapIsRebuilt();
    void languagesAndMessages();
    void skins();
};

void TestViewStore::applicationSettingsRoundTrip()
{
    Installation inst;
    View view;
    QCOMPARE(view->loadApConfig(), (QVariantList{"1", "2", "1"}));
    QVariantList list, texts;
    for (int i = 0; i < 32; ++i) {
        list << i;
        texts << QString::number(i);
    }
    view->saveApConfig(list);
    QCOMPARE(view->loadApConfig(), texts);
    QVERIFY(view.dialogs->warnings.isEmpty());
    QSettings reread(inst.path("modules/setting/apConfig.bin"), QSettings::IniFormat);
    QCOMPARE(reread.value("common/total").toInt(), 32);
    QCOMPARE(reread.value("common/name").toString(), QStringLiteral("Mine"));
}

void TestViewStore::resetRestoresFactorySettings()
{
    Installation inst;
    View view;
    view->saveApConfig({5, 5, 5, 5});
    view->resetApconfig();
    QVERIFY(view->applicationSettings());
    QCOMPARE(view->loadApConfig(), (QVariantList{"1", "1"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    view.view.reset();
    QCOMPARE(readFile(inst.path("modules/setting/apConfig.bin")), kFactory);
}

void TestViewStore::resetWithoutFactoryCopyKeepsSettings()
{
    Installation inst;
    QVERIFY(QFile::remove(inst.path("modules/setting/apConfigD.bin")));
    View view;
    QSettings *before = view->applicationSettings();
    view->resetApconfig();
    QCOMPARE(view->applicationSettings(), before);
    QCOMPARE(view->loadApConfig(), (QVariantList{"1", "2", "1"}));
    QCOMPARE(view.dialogs->warnings.size(), 1); // the user learns that nothing was reset
    view.view.reset();
    QCOMPARE(readFile(inst.path("modules/setting/apConfig.bin")), kUser);
}

void TestViewStore::resetWithUnreadableFactoryCopyKeepsSettings()
{
    Installation inst;
    const QString factory = inst.path("modules/setting/apConfigD.bin");
    QVERIFY(::chmod(QFile::encodeName(factory).constData(), 0) == 0);
    {
        AsNobody nobody(inst.dir.path());
        View view;
        view->resetApconfig();
        QCOMPARE(view->loadApConfig(), (QVariantList{"1", "2", "1"}));
        QCOMPARE(view.dialogs->warnings.size(), 1);
    }
    QCOMPARE(readFile(inst.path("modules/setting/apConfig.bin")), kUser);
}

void TestViewStore::resetInReadOnlyFolderKeepsSettings()
{
    Installation inst;
    const QString folder = inst.path("modules/setting");
    View view;
    view->saveApConfig({4, 4});
    const QByteArray saved = readFile(inst.path("modules/setting/apConfig.bin"));
    QVERIFY(saved.contains("0=4"));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    {
        AsNobody nobody(inst.dir.path());
        QSettings *before = view->applicationSettings();
        view->resetApconfig();
        QCOMPARE(view->applicationSettings(), before);
        QCOMPARE(view->loadApConfig(), (QVariantList{"4", "4"}));
        QCOMPARE(readFile(inst.path("modules/setting/apConfig.bin")), saved);
        QCOMPARE(view.dialogs->warnings.size(), 1);
    }
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
}

void TestViewStore::resetWithDamagedFactoryCopySaysWhy()
{
    // A factory copy QSettings cannot read would leave settings no save could change.
    Installation inst;
    writeFile(inst.dir, "modules/setting/apConfigD.bin", "[common]\ntotal=2\n0=1\n[\n1=1\n");
    View view;
    view->resetApconfig();
    QCOMPARE(view->loadApConfig(), (QVariantList{"1", "2", "1"}));
    QCOMPARE(view.dialogs->warnings.size(), 1);
    QVERIFY2(view.dialogs->warnings.first().contains("apConfigD.bin: not an INI file: line 4"),
             qPrintable(view.dialogs->warnings.first()));
    view.view.reset();
    QCOMPARE(readFile(inst.path("modules/setting/apConfig.bin")), kUser);
}

// A folder that cannot be written: the first failed save opens one warning, in the
// language chosen; further failures stay quiet until a save succeeds again.
void TestViewStore::failedSaveIsToldOnce()
{
    Installation inst;
    writeFile(inst.dir, "modules/i18n/lang_031000.ini",
              "[font]\nfamily=DejaVu Sans\ntotal=0\n[msg]\n4=Not Saved\n5=Look at the disk.\n");
    const QString folder = inst.path("modules/setting");
    View view;
    view->getGlobalStrings("031000");
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    {
        AsNobody nobody(inst.dir.path());
        view->saveApConfig({7});
        view->saveApConfig({8});
        QCOMPARE(view->loadApConfig(), (QVariantList{"1", "2", "1"}));
        QCOMPARE(readFile(inst.path("modules/setting/apConfig.bin")), kUser);
    }
    QCOMPARE(view.dialogs->warnings.size(), 1);
    const QString warning = view.dialogs->warnings.at(0);
    QVERIFY2(warning.startsWith("Not Saved|Look at the disk.\n\n") && warning.contains("apConfig.bin"),
             qPrintable(warning));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);

    view->saveApConfig({9});
    QCOMPARE(view->loadApConfig(), QVariantList{"9"});
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
    {
        AsNobody nobody(inst.dir.path());
        view->saveApConfig({10});
    }
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    QCOMPARE(view.dialogs->warnings.size(), 2);
    QCOMPARE(view->loadApConfig(), QVariantList{"9"});
}

void TestViewStore::hardwareDefinitionFollowsLayout()
{
    Installation inst;
    myQQuickView view;
    QCOMPARE(int(view.layoutType()), 1); // from the file until the first device check
    QCOMPARE(view.loadHWDef(), (QVariantList{1, 16, 5, 5, 2, "Other", 3, 4u}));
    QCOMPARE(int(view.macroSlots()), 16);
    QCOMPARE(int(view.getMaxProfile()), 2);
}

void TestViewStore::keyCodeLists()
{
    Installation inst;
    myQQuickView view;
    QCOMPARE(view.loadUsbStr(), (QVariantList{"A", "B", "MS-L"}));
    QCOMPARE(view.loadUsbCode(), (QVariantList{"4", "5", "240"}));
}

void TestViewStore::keyNameMapIsRebuilt()
{
    Installation inst;
    myQQuickView view;
    QVERIFY(view.keyNames().isEmpty()); // empty until the first device check
    view.buildKeyNameMap();
    QCOMPARE(view.keyNames().value("MS-L"), uchar(0xF0));
    writeFile(inst.dir, "modules/setting/KeyCodeDef.bin", "[common]\nusbStr=C, D\nusbCode=6, 7\n");
    view.buildKeyNameMap();
    QCOMPARE(view.keyNames().keys(), (QStringList{"C", "D"})); // rebuilt from scratch
}

void TestViewStore::languagesAndMessages()
{
    Installation inst;
    myQQuickView view;
    const QVariantMap languages = view.chkLanguages();
    QCOMPARE(languages.keys(), (QStringList{"CHINESE (Simp)", "ENGLISH"}));
    QVERIFY(view.messages().isEmpty());
    QCOMPARE(view.getGlobalStrings("031000"), (QStringList{"DejaVu Sans", "OPTIONS", "LOOP"}));
    QCOMPARE(view.messages(), (QStringList{"M0", "M1", "M2", "M3"}));
    // A second language replaces all four messages, with empty texts where it has none.
    QCOMPARE(view.getGlobalStrings("025044"), (QStringList{"WenQuanYi Micro Hei", QString::fromUtf8("选项")}));
    QCOMPARE(view.messages(), (QStringList{QString::fromUtf8("宏过长"), "", "", ""}));
    QCOMPARE(view.getGlobalStrings("999999"), QStringList{""});
    QCOMPARE(view.messages(), (QStringList{"", "", "", ""}));
}

void TestViewStore::skins()
{
    Installation inst;
    myQQuickView view;
    QVERIFY(!view.getIsSkinShow());
    QVERIFY(QDir(inst.dir.path()).mkpath("modules/img/skin2"));
    QVERIFY(view.getIsSkinShow());
}

QTEST_MAIN(TestViewStore)
#include "tst_view_store.moc"
