// Start-up and rediscovery with a keyboard whose control transfers hang: the window and
// the scene start without waiting for it, and the scene still sees the keyboard's
// answers when it gives them.
#include "app/widget.h"
#include "sim/sim_backend.h"
#include "sim_link.h"
#include "view/myqquickview.h"

#include <QJSValue>
#include <QQuickItem>
#include <QSettings>
#include "tests/support/recording_scene.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// At its start the scene asks for the current profile, as the real one does when it
// loads the profile's pages.
const QByteArray kScene =
    testsupport::recordingScene(R"js(note("initUI(" + ui_View.ui_A1H_GetCurrentProfile() + ")"))js");

struct Install {
    QTemporaryDir dir;
    Install()
    {
        QDir(dir.path()).mkpath(QStringLiteral("modules/setting"));
        QSettings hw(dir.filePath(QStringLiteral("modules/setting/HWDef.bin")), QSettings::IniFormat);
        hw.setValue(QStringLiteral("common/maxProfile"), 5);
        hw.sync();
        QFile scene(dir.filePath(QStringLiteral("scene.qml")));
        if (scene.open(QIODevice::WriteOnly))
            scene.write(kScene);
        QDir::setCurrent(dir.path());
    }
    QUrl scene() const { return QUrl::fromLocalFile(dir.filePath(QStringLiteral("scene.qml"))); }
};

QStringList callsOf(Widget &w)
{
    return testsupport::recordedCalls(w.view()->rootObject());
}

} // namespace

class TestWidgetHungKeyboard : public QObject {
    Q_OBJECT
private slots:
    void sceneStartsWithTheKeyboardsProfile();
    void hungKeyboardHoldsUpNeitherWindowNorScene();
    void rediscoveryOfHungKeyboardKeepsTheLoopRunning();
};

void TestWidgetHungKeyboard::sceneStartsWithTheKeyboardsProfile()
{
    Install install;
    auto kb = std::make_shared<SimKeyboard>();
    kb->setCurrentProfile(3);
    Widget w(std::make_unique<SimHidBackend>(kb));
    w.view()->setSource(install.scene());
    w.checkDevice();
    w.showNormal();
    w.startUI();
    QCOMPARE(callsOf(w), QStringList{QStringLiteral("setProtectUI(1)")});
    QTRY_VERIFY(callsOf(w).contains(QStringLiteral("run()")));
    // The scene started only after the keyboard's answer had landed.
    QCOMPARE(callsOf(w), (QStringList{"setProtectUI(1)", "initUI(3)", "setProtectUI(0)", "run()"}));
    w.link().stopListener();
}

void TestWidgetHungKeyboard::hungKeyboardHoldsUpNeitherWindowNorScene()
{
    Install install;
    auto kb = std::make_shared<SimKeyboard>();
    kb->setCurrentProfile(3);
    kb->setFeatureHang(SimKeyboard::kHangUntilReleased);
    Widget w(std::make_unique<SimHidBackend>(kb));
    w.view()->setSource(install.scene());
    DebugCapture debug;

    w.checkDevice();
    // The first read is stuck in the keyboard, and checkDevice has returned without
    // giving up on it: nothing has failed yet.
    QVERIFY(kb->waitForHungTransfers(1, std::chrono::seconds(5)));
    QCOMPARE(debug.count(QStringLiteral("cmd Failed")), 0);

    w.showNormal();
    w.startUI();
    QCOMPARE(callsOf(w), QStringList{QStringLiteral("setProtectUI(1)")});
    // The scene starts once the read has been given up, with the profile it had.
    QTRY_VERIFY_WITH_TIMEOUT(callsOf(w).contains(QStringLiteral("run()")), 10000);
    QCOMPARE(callsOf(w), (QStringList{"setProtectUI(1)", "initUI(0)", "setProtectUI(0)", "run()"}));
    QVERIFY(debug.count(QStringLiteral("cmd Failed")) >= 1);
    // The stuck transfer still holds the link.
    QCOMPARE(kb->hungTransfers(), 1);
    QVERIFY(!w.link().isIdle());

    // Once the keyboard's transfer fails, the link is free again and answers come in.
    kb->setFeatureHang(std::chrono::milliseconds(0));
    QVERIFY(w.link().waitUntilIdle(5000));
    w.link().drainDetached();
    uchar profile = 0;
    w.link().hid_A1H_GetCurrentProfile(profile);
    QCOMPARE(profile, uchar(3));
    w.link().stopListener();
}

void TestWidgetHungKeyboard::rediscoveryOfHungKeyboardKeepsTheLoopRunning()
{
    Install install;
    auto kb = std::make_shared<SimKeyboard>();
    Widget w(std::make_unique<SimHidBackend>(kb));
    w.view()->setSource(install.scene());
    w.checkDevice();
    QTRY_VERIFY(w.link().isIdle());
    w.link().drainDetached();
    QCoreApplication::processEvents();

    kb->setFeatureHang(SimKeyboard::kHangUntilReleased);
    bool timerRan = false;
    QTimer::singleShot(0, this, [&] { timerRan = true; });
    w.checkDevice();
    // checkDevice returned with the read stuck; the event loop still runs.
    QVERIFY(kb->waitForHungTransfers(1, std::chrono::seconds(5)));
    QTRY_VERIFY(timerRan);
    QCOMPARE(kb->hungTransfers(), 1);

    kb->setFeatureHang(std::chrono::milliseconds(0));
    QVERIFY(w.link().waitUntilIdle(5000));
    w.link().drainDetached();
    w.link().stopListener();
}

QTEST_MAIN(TestWidgetHungKeyboard)
#include "tst_widget_hung_keyboard.moc"
