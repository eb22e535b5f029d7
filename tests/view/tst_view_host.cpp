// The window and the QML bridge: how the controller dresses the window and hosts the
// scene, the scene's programming interface, the calls into the scene and the start-up
// order they make together with the Widget.
#include "app/widget.h"
#include "sim/sim_backend.h"
#include "view/myqquickview.h"
#include "view/ui_controler.h"
#include "tests/support/recording_scene.h"
#include "view_test_support.h"

#include <QDialog>
#include <QJSValue>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQuickItem>
#include <QtTest>

#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kRecordingScene = testsupport::recordingScene();

QStringList callsOf(QQuickWidget *view)
{
    return testsupport::recordedCalls(view->rootObject());
}

QStringList ownSlots(const QMetaObject &mo)
{
    QStringList out;
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
        const QMetaMethod m = mo.method(i);
        if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Public)
            continue;
        QStringList names;
        for (const QByteArray &n : m.parameterNames())
            names << QString::fromLatin1(n);
        out << QStringLiteral("%1 %2 [%3]").arg(QString::fromLatin1(m.typeName()),
                                                QString::fromLatin1(m.methodSignature()), names.join(','));
    }
    return out;
}

// A picture file that is a pipe: the scene's picture reader waits on it until release(),
// which hands it bytes that are no picture (the picture then fails to load).
class HeldPicture {
public:
    explicit HeldPicture(const QString &file)
    {
        QDir().mkpath(QFileInfo(file).path());
        if (::mkfifo(QFile::encodeName(file).constData(), 0600) == 0)
            fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC); // never blocks
    }
    ~HeldPicture() { static_cast<void>(release()); }
    HeldPicture(const HeldPicture &) = delete;
    HeldPicture &operator=(const HeldPicture &) = delete;

    bool holds() const { return fd >= 0; }
    // Closed only once the reader took the bytes: it has the pipe open then, and sees
    // its end. Closed before it opened, the pipe would keep the reader waiting forever.
    // False if the reader did not take them.
    [[nodiscard]] bool release()
    {
        if (fd < 0)
            return false;
        const char junk[] = "no picture";
        const bool taken = ::write(fd, junk, sizeof junk) == sizeof junk && QTest::qWaitFor([this] {
            int queued = 0;
            return ::ioctl(fd, FIONREAD, &queued) == 0 && queued == 0;
        });
        ::close(fd);
        fd = -1;
        return taken;
    }

private:
    int fd = -1;
};

} // namespace

class TestViewHost : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Installation> inst;

    QUrl writeRecordingScene()
    {
        const QString file = inst->path("recording.qml");
        Installation::write(file, kRecordingScene);
        return QUrl::fromLocalFile(file);
    }

private slots:
    void init()
    {
        inst = std::make_unique<Installation>();
        Installation::write(inst->path("modules/setting/apConfig.bin"), "[common]\nname=R5 Config\ntotal=0\n");
    }
    void cleanup() { inst.reset(); }

    void windowIsDressedAndHostsTheScene()
    {
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        QCOMPARE(window.objectName(), QStringLiteral("Widget"));
        QCOMPARE(int(window.windowFlags()), int(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint));
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
        // The window's ground is transparent, but a message box or file dialog parented
        // to it keeps its own: unreadable black boxes otherwise, where no compositor runs.
        {
            QDialog dialog(&window);
            dialog.resize(40, 40);
            const QImage picture = dialog.grab().toImage();
            QCOMPARE(qAlpha(picture.pixel(20, 20)), 255);
            QCOMPARE(picture.pixelColor(20, 20), dialog.palette().color(QPalette::Window));
        }
        QCOMPARE(window.windowOpacity(), 1.0);
        QCOMPARE(window.size(), QSize(1000, 600));
        QCOMPARE(window.windowTitle(), QStringLiteral("R5 Config"));

        myQQuickView *view = controler.view;
        QVERIFY(view);
        QCOMPARE(view->parentWidget(), &window);
        QCOMPARE(view->objectName(), QStringLiteral("ui_View"));
        QCOMPARE(view->source(), QUrl(QStringLiteral("qrc:modules/qml/main.qml")));
        QVERIFY2(view->rootObject(), "the embedded scene did not load");
        QVERIFY(!view->rootObject()->isVisible()); // loaded hidden
        QCOMPARE(view->rootObject()->size(), QSizeF(1000, 600));
        QCOMPARE(view->rootContext()->contextProperty("ui_View").value<QObject *>(), view);
        QCOMPARE(view->rootContext()->contextProperty("ui_Ctl").value<QObject *>(), &controler);
        QVERIFY(view->rootContext()->contextProperty("hid").isValid());
        // The same objects on the scene's own properties.
        QCOMPARE(view->rootObject()->property("ui_View").value<QObject *>(), view);
        QCOMPARE(view->rootObject()->property("ui_Ctl").value<QObject *>(), &controler);
    }

    void logoAddressReachesTheDesktop_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: nothing is handed on; <here>: the working folder
        QTest::newRow("shipped help page") << "file:modules/help/index.html"
                                           << "file://<here>/modules/help/index.html";
        QTest::newRow("web page") << " https://example.org/r5 " << "https://example.org/r5";
        QTest::newRow("absolute file") << "file:///usr/share/doc/r5.html" << "file:///usr/share/doc/r5.html";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("other scheme") << "smb://host/share" << "";
    }
    void logoAddressReachesTheDesktop()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        opened.replace(QStringLiteral("<here>"), QDir::currentPath());
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        QStringList handed;
        controler.urlOpener = [&handed](const QUrl &url) {
            handed << url.toString();
            return true;
        };
        if (opened.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Not opening the address"));
        controler.openUrl(address);
        QCOMPARE(handed, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    // F1 on a desktop with no program for the help page (no xdg-open, no browser): the
    // page shows inside the window instead of nothing.
    void helpWithoutHandlerShowsInTheWindow()
    {
        QVERIFY(QDir(inst->path("modules")).mkpath("help"));
        Installation::write(inst->path("modules/help/index.html"),
                            "<html><head><style>p{}</style></head><body><h1>Help</h1><p>r5ctl profile 3</p></body></html>");
        QTemporaryDir emptyBin;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(emptyBin.path()));
        const QStringList browserVars{"BROWSER", "DEFAULT_BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION"};
        QHash<QString, QByteArray> saved;
        for (const QString &v : browserVars) {
            saved.insert(v, qgetenv(qPrintable(v)));
            qunsetenv(qPrintable(v));
        }
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QQuickItem *root = controler.view->rootObject();
        QVERIFY(root);
        QMetaObject::invokeMethod(root, "run");
        QVERIFY(QTest::qWaitFor([root] { return root->isVisible(); }));
        QQuickItem *help = root->findChild<QQuickItem *>(QStringLiteral("helpView"));
        QVERIFY(help);
        QVERIFY(!help->isVisible());
        controler.view->setFocus();
        root->forceActiveFocus();
        QTest::keyClick(controler.view->quickWindow(), Qt::Key_F1);
        qputenv("PATH", path);
        for (const QString &v : browserVars) {
            if (!saved.value(v).isNull())
                qputenv(qPrintable(v), saved.value(v));
        }
        QVERIFY(help->isVisible());
        QQuickItem *text = help->findChild<QQuickItem *>(QStringLiteral("helpText"));
        QVERIFY(text);
        const QString shown = text->property("text").toString();
        QVERIFY2(shown.contains(QStringLiteral("r5ctl profile 3")), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("<style")), qPrintable(shown));
        QTest::keyClick(controler.view->quickWindow(), Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    void systemMoveNeedsAWindow()
    {
        Ui_Controler controler;
        QVERIFY(!controler.startSystemMove());
        // The offscreen platform cannot move windows either; the scene then moves by offsets.
        QWidget window;
        controler.setupUi(&window, nullptr);
        QVERIFY(!controler.startSystemMove());
    }

    void keepsNameAndPublishesTheLink()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("Main"));
        Hid_Thread hid(std::make_unique<SimHidBackend>());
        Ui_Controler controler;
        controler.setupUi(&window, &hid);
        QCOMPARE(window.objectName(), QStringLiteral("Main"));
        QCOMPARE(controler.view->rootContext()->contextProperty("hid").value<QObject *>(), &hid);
    }

    void titleWithoutSettingsFile()
    {
        QFile::remove(inst->path("modules/setting/apConfig.bin"));
        QWidget window;
        window.setWindowTitle(QStringLiteral("old"));
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        QCOMPARE(window.windowTitle(), QString());
    }

    // With the start-up animation on, a click during it ends the animation at once and
    // lands on the control where it will stand (here the settings button of the top bar,
    // which is still sliding in from above the window).
    void clickDuringTheIntroReachesItsControl()
    {
        Installation::write(inst->path("modules/setting/apConfig.bin"),
                            "[common]\nname=R5 Config\ntotal=5\n0=1\n1=0\n2=1\n3=0\n4=0\n");
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        QQuickItem *root = controler.view->rootObject();
        QVERIFY(root);
        QCOMPARE(root->property("animation_speed").toInt(), 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        controler.view->runUI();
        QTRY_VERIFY(root->property("introRunning").toBool());
        auto *menuUp = root->findChild<QQuickItem *>(QStringLiteral("menuUp"));
        auto *button = root->findChild<QQuickItem *>(QStringLiteral("settingButton"));
        QVERIFY(menuUp && button);
        QVERIFY(menuUp->y() < 0);
        // Where the button stands once the bar is in (its y is 0 then).
        const QPointF inBar = button->mapToItem(menuUp, QPointF(button->width() / 2, button->height() / 2));
        const QPoint target = QPointF(menuUp->x() + inBar.x(), inBar.y()).toPoint();
        QTest::mouseClick(controler.view, Qt::LeftButton, {}, target);
        QVERIFY(!root->property("introRunning").toBool());
        QCOMPARE(menuUp->y(), 0.0);
        QTRY_VERIFY(menuUp->property("isGlobalSettingSelect").toBool());
    }

    // The intro plays as the scene shows, not while its backgrounds still decode: the
    // user sees it from its start, and a click during it finds the controls on screen.
    void introStartsOnceTheSceneShows()
    {
        Installation::write(inst->path("modules/setting/apConfig.bin"),
                            "[common]\nname=R5 Config\ntotal=5\n0=1\n1=0\n2=1\n3=0\n4=0\n");
        HeldPicture background(inst->path("modules/img/skin1/background_main.png"));
        QVERIFY(background.holds());
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        QQuickItem *root = controler.view->rootObject();
        QVERIFY(root);
        QCOMPARE(root->property("animation_speed").toInt(), 800);
        auto *menuUp = root->findChild<QQuickItem *>(QStringLiteral("menuUp"));
        auto *button = root->findChild<QQuickItem *>(QStringLiteral("settingButton"));
        QVERIFY(menuUp && button);
        const QPointF inBar = button->mapToItem(menuUp, QPointF(button->width() / 2, button->height() / 2));
        const QPoint target = QPointF(menuUp->x() + inBar.x(), inBar.y()).toPoint();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        controler.view->runUI();
        QTRY_VERIFY(root->property("started").toBool());
        QVERIFY(!root->isVisible());
        QVERIFY(!root->property("introRunning").toBool());
        // A click on the empty window does not use up the intro to come.
        QTest::mouseClick(controler.view, Qt::LeftButton, {}, target);
        QVERIFY(!menuUp->property("isGlobalSettingSelect").toBool());
        QVERIFY(menuUp->y() < 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("background_main\\.png"));
        QVERIFY(background.release());
        QTRY_VERIFY(root->isVisible());
        QVERIFY(root->property("introRunning").toBool());
        QVERIFY(menuUp->y() < 0);
        QTest::mouseClick(controler.view, Qt::LeftButton, {}, target);
        QVERIFY(!root->property("introRunning").toBool());
        QCOMPARE(menuUp->y(), 0.0);
        QTRY_VERIFY(menuUp->property("isGlobalSettingSelect").toBool());
    }

    void sceneHasEveryRootFunction_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("arguments");
        QTest::newRow("setProtectUI") << "setProtectUI" << 1;
        QTest::newRow("initUI") << "initUI" << 0;
        QTest::newRow("zzzBrindo") << "zzzBrindo" << 0;
        QTest::newRow("run") << "run" << 0;
        QTest::newRow("detectKeyboard") << "detectKeyboard" << 2;
        QTest::newRow("detectMouse") << "detectMouse" << 4;
        QTest::newRow("setSkin") << "setSkin" << 0;
        QTest::newRow("translateStrings") << "translateStrings" << 1;
    }
    void sceneHasEveryRootFunction()
    {
        QFETCH(QString, name);
        QFETCH(int, arguments);
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        const QMetaObject *mo = controler.view->rootObject()->metaObject();
        bool found = false;
        for (int i = 0; i < mo->methodCount(); ++i)
            found |= mo->method(i).name() == name.toLatin1() && mo->method(i).parameterCount() == arguments;
        QVERIFY2(found, qPrintable(name));
    }

    void sceneInterfaceSlots()
    {
        const QStringList expected{
            "void syncFW() []",
            "void syncLed() []",
            "void initUI() []",
            "void zzzBrindo() []",
            "void runUI() []",
            "void setEnableAudio(bool) [isEnable]",
            "void playMedia_Index(uchar) [index]",
            "void playMedia_Background() []",
            "void clearAllMedia() []",
            "void saveApConfig(QVariantList) [apConfigs]",
            "QVariantList loadApConfig() []",
            "void resetApconfig() []",
            "QVariantList loadHWDef() []",
            "QVariantList loadUsbStr() []",
            "QVariantList loadUsbCode() []",
            "bool getIsSkinShow() []",
            "uchar getMaxProfile() []",
            "bool loadProfile(int) [profile]",
            "QVariant loadDefaultProfile(QString) [key]",
            "bool saveProfile(int) [profile]",
            "void resetProfile(int) [profile]",
            "void loadMacroIniFromFile(QVariant) [name]",
            "void saveMacroIniToFile(QVariant) [name]",
            "void renameMacroIniFile(QVariant,QVariant) [oldName,newName]",
            "QString getCustomFilePath() []",
            "QVariantMap chkLanguages() []",
            "QStringList getGlobalStrings(QString) [langCode]",
            "void initMacroIni(uchar) [maxMacro]",
            "QVariant createMacroIni() []",
            "QVariant deleteMacroIni(QVariant) [name]",
            "QStringList getMacroIniNames() []",
            "QVariant saveMacroIni(QVariant,QStringList) [name,macros]",
            "QStringList loadMacroIni(QVariant) [name]",
            "QVariantList loadMacroIniConfig(QVariant) [name]",
            "void setMacroIniConfig(QVariant,QVariantList) [name,config]",
            "QVariantList getKeydefine(QVariant) [matrixId]",
            "QList<uchar> macroIncode(QStringList) [macros]",
            "void ui_01H_SetReportRate(uchar) [rate]",
            "void ui_02H_SetKeyboardMode(uchar) [mode]",
            "void ui_04H_SetButtonSensitivity(uchar) [sens1]",
            "void ui_08H_SetLEDType(uchar,uchar,uchar,uchar,uchar,uchar,uchar) "
            "[type,brightness,speed,direction,color,bl0,bl1]",
            "void ui_0C0DH_SetKeyMatrix(QVariantList) [src256]",
            "void ui_10H_SetMacroKey(QVariant,QVariant) [macroId,name]",
            "void ui_12H_SetUserPicture(uchar,uchar,QVariantList) [index,option,src384]",
            "void ui_13H_SetRecoveryData() []",
            "void ui_21H_SetCurrentProfile(int) [profile]",
            "void ui_30H_SetColor(QVariantList) [src21]",
            "QString ui_80H_GetFWVersion() []",
            "QVariant ui_80H_GetHWMode() []",
            "QVariant ui_81H_GetReportRate() []",
            "QVariant ui_82H_GetKeyboardMode() []",
            "QVariant ui_84H_GetButtonSensitivity() []",
            "QVariantList ui_88H_GetLEDType() []",
            "QVariantList ui_8C8DH_GetKeyMatrix() []",
            "QVariantList ui_92H_GetUserPicture(uchar) [index]",
            "QVariant ui_A1H_GetCurrentProfile() []",
            "QVariantList ui_B0H_GetColor() []",
        };
        QCOMPARE(expected.size(), 57);
        // Beyond those: what a LOAD or SAVE of a profile file held, the AUTO page, the
        // keyboard's state on screen, the gaming-mode box's read-back, a rename that says
        // why it was refused, the languages' own names and a switch that waits for the
        // keyboard.
        const QStringList added{
            "QVariantMap profileTransfer() []",
            "QVariantMap autoSwitchState() []",
            "QString setAutoSwitchEnabled(bool) [on]",
            "QString saveAutoSwitchRules(QVariantList,int) [rules,defaultProfile]",
            "QString saveAutoSwitchAway(int,double) [profile,minutes]",
            "QVariantList openApplications() []",
            "void notifyAutoSwitch() []",
            "QVariantMap keyboardStatus() []",
            "QVariant readKeyboardMode() []",
            "QString renameMacro(QVariant,QVariant) [oldName,newName]",
            "QString languageOwnName(QString) [langCode]",
            "bool switchProfile(int) [profile]",
        };
        QCOMPARE(ownSlots(myQQuickView::staticMetaObject), expected + added);
        QCOMPARE(ownSlots(Ui_Controler::staticMetaObject),
                 (QStringList{"void onMinimize() []", "void onXChanged(int) [x]", "void onYChanged(int) [y]",
                              "void setBusy(int) [busyTime]", "void setBusy() []", "bool startSystemMove() []",
                              "void openUrl(QString) [address]", "bool openHelp(QString) [languageCode]",
                              "QString helpText(QString) [languageCode]"}));
        // Neither class talks to the scene through signals or properties.
        for (const QMetaObject *mo : {&myQQuickView::staticMetaObject, &Ui_Controler::staticMetaObject}) {
            for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
                QVERIFY(mo->method(i).methodType() != QMetaMethod::Signal);
            QCOMPARE(mo->propertyCount(), mo->propertyOffset());
        }
    }

    void windowMovesByOffsets()
    {
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        window.move(100, 100);
        const QPoint start = window.pos();
        controler.onXChanged(5);
        controler.onXChanged(5);
        QCOMPARE(window.pos(), start + QPoint(10, 0));
        controler.onYChanged(-3);
        QCOMPARE(window.pos(), start + QPoint(10, -3));
    }

    void minimizeClosesTheWindow()
    {
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        controler.onMinimize();
        QVERIFY(!window.isVisible());
    }

    void withoutWindowNothingHappens()
    {
        Ui_Controler controler;
        controler.onMinimize();
        controler.onXChanged(5);
        controler.onYChanged(5);
        controler.setBusy(3);
        controler.setBusy();
        QVERIFY(!controler.widget);
    }

    void busyLockIsDirect()
    {
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        myQQuickView *view = controler.view;
        view->setSource(writeRecordingScene());
        controler.setBusy(7);
        QCOMPARE(callsOf(view), QStringList{"setProtectUI(7)"}); // before any event is handled
        controler.setBusy();
        QCOMPARE(callsOf(view), (QStringList{"setProtectUI(7)", "setProtectUI(0)"}));
    }

    void embeddedSceneLocksAndUnlocksTheView()
    {
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        controler.setBusy(50);
        QVERIFY(!controler.view->isEnabled());
        QTRY_VERIFY(controler.view->isEnabled());
        // run() shows the scene that was loaded hidden.
        controler.view->runUI();
        QTRY_VERIFY(controler.view->rootObject()->isVisible());
    }

    void callsIntoTheSceneAreQueued()
    {
        QWidget window;
        Ui_Controler controler;
        controler.setupUi(&window, nullptr);
        myQQuickView *view = controler.view;
        view->setSource(writeRecordingScene());
        view->initUI();
        view->zzzBrindo();
        view->detectKeyboard(true, 0x04);
        view->detectMouse(false, 0xF1, 10, 20);
        view->runUI();
        std::thread([view] { view->zzzBrindo(); }).join();
        QCOMPARE(callsOf(view), QStringList());
        QCoreApplication::processEvents();
        QCOMPARE(callsOf(view), (QStringList{"initUI()", "zzzBrindo()", "detectKeyboard(true, 4)",
                                             "detectMouse(false, 241, 10, 20)", "run()", "zzzBrindo()"}));
    }

    void sceneThatFailsToLoad()
    {
        myQQuickView view;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        view.setSource(QUrl(QStringLiteral("qrc:/no/such/scene.qml")));
        QVERIFY(!view.rootObject());
        view.initUI();
        view.runUI();
        view.zzzBrindo();
        view.detectKeyboard(true, 4);
        QCoreApplication::processEvents();
    }

    void startUpOrder()
    {
        Widget widget(std::make_unique<SimHidBackend>(std::make_shared<SimKeyboard>()));
        myQQuickView *view = widget.view();
        view->setSource(writeRecordingScene());
        widget.checkDevice();
        widget.showNormal();
        widget.startUI();
        // The lock is on at once; initUI waits for the event loop.
        QCOMPARE(callsOf(view), QStringList{"setProtectUI(1)"});
        QTRY_COMPARE(callsOf(view), (QStringList{"setProtectUI(1)", "initUI()", "setProtectUI(0)", "run()"}));
        widget.link().stopListener();
    }
};

QTEST_MAIN(TestViewHost)
#include "tst_view_host.moc"
