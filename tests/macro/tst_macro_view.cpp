// The scene's macro operations on the view: the library in ./modules/macro, the import,
// export and picture dialogs, the warning boxes and the download after a save.
#include "view/myqquickview.h"

#include "macro_test_support.h"
#include "sim_link.h"
#include "../view/view_test_support.h"

#include <QStandardPaths>
#include <QTest>

namespace {

using namespace macrotest;

int commandsSent(const SimKeyboard &kb)
{
    int n = 0;
    for (const auto &r : kb.reports())
        n += r.kind == SimKeyboard::ReportKind::SetFeature;
    return n;
}

} // namespace

class TestMacroView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void libraryThroughTheView();
    void saveDownloadsBoundMacro_data();
    void saveDownloadsBoundMacro();
    void saveOfMissingMacro();
    void saveOverSyntaxErrorDownloads();
    void dottedNameThroughTheView();
    void oversizedSaveWarnsEveryTime();
    void warningWithoutLanguage();
    void downloadAddressesSlot_data();
    void downloadAddressesSlot();
    void setConfigRecordsDevice();
    void importThroughDialog();
    void importCancelledOrMissing();
    void exportThroughDialog();
    void customPicture();
    void customPictureUnreadable();

private:
    QString macroPath(const QString &name) const { return inst->path("modules/macro/" + name + ".bin"); }
    ScriptedDialogs *dialogs = nullptr; // owned by view
    QTemporaryDir xdg;
    std::unique_ptr<Installation> inst;
    std::unique_ptr<SimLink> link;
    std::unique_ptr<myQQuickView> view;
};

void TestMacroView::initTestCase()
{
    // Desktop and pictures folders of the desktop's own convention.
    QVERIFY(xdg.isValid());
    QVERIFY(Installation::write(xdg.filePath("user-dirs.dirs"),
                                "XDG_DESKTOP_DIR=\"" + xdg.filePath("Schreibtisch").toUtf8() + "\"\n"
                                "XDG_PICTURES_DIR=\"" + xdg.filePath("Bilder").toUtf8() + "\"\n"));
    qputenv("XDG_CONFIG_HOME", xdg.path().toUtf8());
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), xdg.filePath("Schreibtisch"));
}

void TestMacroView::init()
{
    inst = std::make_unique<Installation>();
    QVERIFY(QDir(inst->path(".")).mkpath("modules/macro"));
    QVERIFY(QDir(inst->path(".")).mkpath("modules/i18n"));
    QVERIFY(Installation::write(inst->path("modules/setting/KeyCodeDef.bin"),
                                "[common]\nusbStr=A, B, MS-L\nusbCode=4, 5, 240\n"));
    QVERIFY(Installation::write(inst->path("modules/i18n/lang_031001.ini"),
                                "[msg]\n0=Too long\n1=It does not fit.\n2=No picture\n3=\"Cannot open \"\n"));
    link = std::make_unique<SimLink>();
    view = std::make_unique<myQQuickView>();
    view->hidLink = link->hid.get();
    view->buildKeyNameMap();
    auto d = std::make_unique<ScriptedDialogs>();
    dialogs = d.get();
    view->setDialogs(std::move(d));
}

void TestMacroView::cleanup()
{
    if (link)
        QVERIFY(link->settle());
    view.reset();
    link.reset();
    inst.reset();
}

void TestMacroView::libraryThroughTheView()
{
    // The relative ./modules/macro of the installation is the library.
    QCOMPARE(view->createMacroIni().toString(), QString("Macro. 001"));
    QVERIFY(QFile::exists(macroPath("Macro. 001")));
    QCOMPARE(view->getMacroIniNames(), QStringList{"Macro. 001.bin"});
    QCOMPARE(view->loadMacroIniConfig("Macro. 001"), (QVariantList{-1, 1}));
    view->renameMacroIniFile("Macro. 001", "Jump");
    QCOMPARE(view->getMacroIniNames(), QStringList{"Jump.bin"});
    view->renameMacroIniFile("Jump", "../Jump");
    QCOMPARE(view->getMacroIniNames(), QStringList{"Jump.bin"});
    QVERIFY(!QFile::exists(inst->path("modules/Jump.bin")));
    QCOMPARE(view->deleteMacroIni("../macro/Jump").toBool(), false);
    QCOMPARE(view->deleteMacroIni("Jump").toBool(), true);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^REMOVE: "));
    view->createMacroIni();
    view->initMacroIni(2);
    QCOMPARE(view->getMacroIniNames(), (QStringList{"Macro. 001.bin", "Macro. 002.bin"}));
    QCOMPARE(view->loadMacroIniConfig("Macro. 002"), (QVariantList{1, 1}));
    QCOMPARE(view->macroIncode({"B    [Down]", "MS-L      [Up]"}),
             (QList<uchar>{0x00, 0x01, 0x01, 0x05, 0x81, 0xF0, 0x00, 0x00}));
}

void TestMacroView::saveDownloadsBoundMacro_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("downloads");
    QTest::newRow("slot 0") << 0 << true;
    QTest::newRow("slot 5") << 5 << true;
    QTest::newRow("slot 16") << 16 << true;
    QTest::newRow("unbound") << -1 << false;
    QTest::newRow("slot 17") << 17 << false;
}

void TestMacroView::saveDownloadsBoundMacro()
{
    QFETCH(int, index);
    QFETCH(bool, downloads);
    const QString name = view->createMacroIni().toString();
    view->setMacroIniConfig(name, {index, 1});
    link->kb->clearReports();

    QCOMPARE(view->saveMacroIni(name, {"A    [Down]", "A      [Up]"}).toBool(), true);
    QVERIFY(link->settle());
    QCOMPARE(view->loadMacroIni(name), (QStringList{"A    [Down]", "A      [Up]"}));
    if (downloads) {
        QCOMPARE(commandsSent(*link->kb), 1);
        // The download saw the lines just written.
        QCOMPARE(slotBytes(*link->kb, index), padded("0100040104810000"));
    } else {
        QCOMPARE(commandsSent(*link->kb), 0);
    }
    QVERIFY(dialogs->warnings.isEmpty());
}

void TestMacroView::saveOfMissingMacro()
{
    QCOMPARE(view->saveMacroIni("ghost", {"A    [Down]"}).toBool(), false);
    QVERIFY(!QFile::exists(macroPath("ghost")));
    QCOMPARE(view->saveMacroIni("../setting/HWDef", {"A    [Down]"}).toBool(), false);
    QVERIFY(link->settle());
    QCOMPARE(commandsSent(*link->kb), 0);
}

void TestMacroView::saveOverSyntaxErrorDownloads()
{
    // The old file has a section header left open; the save itself goes through, so the
    // bound slot must receive the macro.
    QVERIFY(Installation::write(macroPath("broken"), "[config]\nindex=4\ntotal=1\n[macro\n0=x\n"));
    link->kb->clearReports();
    QCOMPARE(view->saveMacroIni("broken", {"A    [Down]", "A      [Up]"}).toBool(), true);
    QVERIFY(link->settle());
    QCOMPARE(commandsSent(*link->kb), 1);
    QCOMPARE(slotBytes(*link->kb, 4), padded("0100040104810000"));
}

void TestMacroView::dottedNameThroughTheView()
{
    // A macro file named on another machine, dots and all.
    QVERIFY(Installation::write(macroPath("Combo..v2"), "[config]\nindex=2\ntotal=1\n[macro]\n0=B    [Down]\n"));
    QCOMPARE(view->getMacroIniNames(), QStringList{"Combo..v2.bin"});
    QCOMPARE(view->loadMacroIni("Combo..v2"), QStringList{"B    [Down]"});
    link->kb->clearReports();
    QCOMPARE(view->saveMacroIni("Combo..v2", {"A    [Down]", "A      [Up]"}).toBool(), true);
    QVERIFY(link->settle());
    QCOMPARE(slotBytes(*link->kb, 2), padded("0100040104810000"));
    QCOMPARE(view->deleteMacroIni("Combo..v2").toBool(), true);
    QVERIFY(view->getMacroIniNames().isEmpty());
}

void TestMacroView::oversizedSaveWarnsEveryTime()
{
    view->getGlobalStrings("031001");
    const QString name = view->createMacroIni().toString();
    view->setMacroIniConfig(name, {2, 1});
    QVERIFY(view->saveMacroIni(name, keystrokes(1)).toBool());
    QVERIFY(link->settle());
    const QByteArray fitting = slotBytes(*link->kb, 2);
    link->kb->clearReports();

    QVERIFY(view->saveMacroIni(name, keystrokes(32)).toBool());
    QVERIFY(view->saveMacroIni(name, keystrokes(33)).toBool());
    QVERIFY(link->settle());
    QCOMPARE(dialogs->warnings, (QStringList{"Too long|It does not fit.", "Too long|It does not fit."}));
    // The lines are kept on disk; the slot keeps the last macro that fitted.
    QCOMPARE(view->loadMacroIni(name).size(), 66);
    QCOMPARE(commandsSent(*link->kb), 0);
    QCOMPARE(slotBytes(*link->kb, 2), fitting);

    // Exactly 128 bytes is no reason to warn.
    QVERIFY(view->saveMacroIni(name, keystrokes(31)).toBool());
    QCOMPARE(dialogs->warnings.size(), 2);
}

void TestMacroView::warningWithoutLanguage()
{
    const QString name = view->createMacroIni().toString();
    view->setMacroIniConfig(name, {1, 1});
    view->saveMacroIni(name, keystrokes(40));
    QCOMPARE(dialogs->warnings.size(), 1);
    const QStringList parts = dialogs->warnings.first().split('|');
    QCOMPARE(parts.size(), 2);
    QVERIFY(!parts.at(0).isEmpty());
    QVERIFY(!parts.at(1).isEmpty());
}

void TestMacroView::downloadAddressesSlot_data()
{
    QTest::addColumn<QVariant>("macroId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("slot"); // -1: nothing sent
    QTest::addColumn<QByteArray>("block");

    QTest::newRow("slot 3") << QVariant(3) << "saved" << 3 << padded("0100050100000000");
    QTest::newRow("-1 is slot 255") << QVariant(-1) << "saved" << 255 << padded("0100050100000000");
    QTest::newRow("missing file empties the slot") << QVariant(4) << "absent" << 4 << padded("01000000");
    QTest::newRow("unsafe name") << QVariant(4) << "../macro/saved" << -1 << QByteArray();
    QTest::newRow("slot not a number") << QVariant("x") << "saved" << -1 << QByteArray();
}

void TestMacroView::downloadAddressesSlot()
{
    QFETCH(QVariant, macroId);
    QFETCH(QString, name);
    QFETCH(int, slot);
    QFETCH(QByteArray, block);
    QVERIFY(Installation::write(macroPath("saved"), "[config]\nindex=-1\ntotal=1\n[macro]\n0=\"B    [Down]\"\n"));
    // Something in the slot first, so that emptying it shows.
    if (slot >= 0) {
        QVERIFY(Installation::write(macroPath("full"), "[config]\ntotal=1\n[macro]\n0=\"A    [Down]\"\n"));
        view->ui_10H_SetMacroKey(slot, "full");
        QVERIFY(link->settle());
        QCOMPARE(slotBytes(*link->kb, slot), padded("0100040100000000"));
    }
    link->kb->clearReports();
    view->ui_10H_SetMacroKey(macroId, name);
    QVERIFY(link->settle());
    if (slot < 0) {
        QCOMPARE(commandsSent(*link->kb), 0);
        return;
    }
    QCOMPARE(commandsSent(*link->kb), 1);
    QCOMPARE(slotBytes(*link->kb, slot), block);
}

void TestMacroView::setConfigRecordsDevice()
{
    const QString name = view->createMacroIni().toString();
    view->setMacroIniConfig(name, {"7", 3});
    QCOMPARE(view->loadMacroIniConfig(name), (QVariantList{7, 3}));
    QSettings s(macroPath(name), QSettings::IniFormat);
    QCOMPARE(s.value("config/did").toString(), QString::number(link->hid->currentDevice()));
    view->setMacroIniConfig("absent", {1, 1});
    QVERIFY(!QFile::exists(macroPath("absent")));
}

void TestMacroView::importThroughDialog()
{
    const QString name = view->createMacroIni().toString();
    const QString exchange = inst->path("desktop/in.mc");
    QVERIFY(Installation::write(exchange, "[config]\nindex=4\ntotal=1\nrepeat=2\n[macro]\n0=\"B    [Down]\"\n"));
    dialogs->openAnswer = exchange;
    view->loadMacroIniFromFile(name);
    QCOMPARE(dialogs->asked, QStringList{"open|Open File|" + xdg.filePath("Schreibtisch") + "|Macro(*.mc)"});
    QCOMPARE(Installation::read(macroPath(name)), Installation::read(exchange));
    QCOMPARE(view->loadMacroIni(name), QStringList{"B    [Down]"});
    QCOMPARE(view->loadMacroIniConfig(name), (QVariantList{4, 2}));
    // An import downloads nothing.
    QVERIFY(link->settle());
    QCOMPARE(commandsSent(*link->kb), 0);
}

void TestMacroView::importCancelledOrMissing()
{
    const QString name = view->createMacroIni().toString();
    view->saveMacroIni(name, {"A    [Down]"});
    const QByteArray before = Installation::read(macroPath(name));

    dialogs->openAnswer.clear();
    view->loadMacroIniFromFile(name);
    QCOMPARE(Installation::read(macroPath(name)), before);

    dialogs->openAnswer = inst->path("desktop/vanished.mc");
    view->loadMacroIniFromFile(name);
    QCOMPARE(Installation::read(macroPath(name)), before);

    dialogs->asked.clear();
    dialogs->openAnswer = macroPath(name);
    view->loadMacroIniFromFile("absent");
    QVERIFY(!QFile::exists(macroPath("absent")));
}

void TestMacroView::exportThroughDialog()
{
    const QString name = view->createMacroIni().toString();
    view->saveMacroIni(name, {"A    [Down]"});
    dialogs->saveAnswer = inst->path("desktop/out.mc");
    view->saveMacroIniToFile(name);
    QCOMPARE(dialogs->asked, QStringList{"save|Save File|" + xdg.filePath("Schreibtisch") + "|Macro(*.mc)"});
    QCOMPARE(Installation::read(inst->path("desktop/out.mc")), Installation::read(macroPath(name)));

    // No file, no question.
    dialogs->asked.clear();
    view->saveMacroIniToFile("absent");
    QVERIFY(dialogs->asked.isEmpty());
}

void TestMacroView::customPicture()
{
    const QString picture = inst->path("desktop/back.png");
    QVERIFY(Installation::write(picture, "\x89PNG"));
    dialogs->openAnswer = picture;
    QCOMPARE(view->getCustomFilePath(), picture);
    QCOMPARE(dialogs->asked, QStringList{"open|Open File|" + xdg.filePath("Bilder") + "|Image Files(*.png)"});
    dialogs->openAnswer.clear();
    QCOMPARE(view->getCustomFilePath(), QString());
    QVERIFY(dialogs->warnings.isEmpty());
}

void TestMacroView::customPictureUnreadable()
{
    view->getGlobalStrings("031001");
    // A path holding %1 must come out as it is.
    const QString picture = inst->path("desktop/gone %1.png");
    dialogs->openAnswer = picture;
    QCOMPARE(view->getCustomFilePath(), QString());
    QCOMPARE(dialogs->warnings, QStringList{"No picture|Cannot open " + picture});
}

QTEST_MAIN(TestMacroView)
#include "tst_macro_view.moc"
