// The last-resort source: with neither X server nor readable devices, the key and
// mouse-button events of the program's own windows are reported, and still reach
// their windows.
#include "input/input_hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

struct Rep {
    bool isDown;
    int code;
    QPoint at;
    bool operator==(const Rep &o) const { return isDown == o.isDown && code == o.code && at == o.at; }
};

char *toString(const Rep &r)
{
    return qstrdup(QStringLiteral("%1%2@%3,%4")
                       .arg(r.code, 2, 16, QLatin1Char('0'))
                       .arg(r.isDown ? "v" : "^")
                       .arg(r.at.x())
                       .arg(r.at.y())
                       .toLatin1()
                       .constData());
}

using Reps = QList<Rep>;

class CountingWindow : public QWindow {
public:
    int keyEvents = 0;
    int mouseEvents = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keyEvents; }
    void keyReleaseEvent(QKeyEvent *) override { ++keyEvents; }
    void mousePressEvent(QMouseEvent *) override { ++mouseEvents; }
    void mouseReleaseEvent(QMouseEvent *) override { ++mouseEvents; }
};

InputHook::Setup windowOnly()
{
    InputHook::Setup s;
    s.x11 = false;
    s.evdev = false;
    return s;
}

// The X key code of a key (evdev code + 8), as the Linux platforms report it.
constexpr quint32 kXKeycodeA = 38;
constexpr quint32 kXKeycodeKpEnter = 104;
constexpr quint32 kXKeycodeEnter = 36;
constexpr quint32 kXKeycodeZ = 52;

} // namespace

class TstInputWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void keysOfOwnWindow();
    void keyRepeatAsReleaseAndPressIsOnePress();
    void heldKeysReleasedWhenProgramIsLeft();
    void mouseButtonsOfOwnWindow();
    void eventsToOtherObjectsIgnored();
    void nestedSceneReportsOnce();

private:
    QString fallbackMessage = QStringLiteral("only keys and mouse buttons pressed in this program's windows");
};

void TstInputWindow::init()
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::escape(fallbackMessage)));
}

void TstInputWindow::keysOfOwnWindow()
{
    InputHook hook(true, windowOnly());
    QCOMPARE(hook.source(), InputHook::Source::Window);
    Reps got;
    QObject context;
    hook.setKeyboardCallback(&context, [&](bool isDown, uchar code) { got.append({isDown, code, {}}); });

    CountingWindow window;
    window.show();
    QVERIFY(window.handle());
    auto send = [&](QEvent::Type type, quint32 native, bool repeat = false) {
        QKeyEvent e(type, 0, Qt::NoModifier, native, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(&window, &e);
    };
    send(QEvent::KeyPress, kXKeycodeA);
    send(QEvent::KeyPress, kXKeycodeA, true);
    send(QEvent::KeyRelease, kXKeycodeA);
    send(QEvent::KeyPress, kXKeycodeKpEnter);
    send(QEvent::KeyPress, kXKeycodeEnter);
    send(QEvent::KeyPress, 0); // no native code: nothing to translate
    QTRY_COMPARE(got, (Reps{{true, 0x04, {}}, {false, 0x04, {}}, {true, 0x58, {}}, {true, 0x28, {}}}));
    QCOMPARE(window.keyEvents, 6); // none swallowed
}

void TstInputWindow::keyRepeatAsReleaseAndPressIsOnePress()
{
    // Qt on Wayland delivers each key repeat as a release and a press, both marked as
    // auto-repeat. Holding A must read as one press, and its real release as one release.
    InputHook hook(true, windowOnly());
    Reps got;
    QObject context;
    hook.setKeyboardCallback(&context, [&](bool isDown, uchar code) { got.append({isDown, code, {}}); });
    CountingWindow window;
    window.show();
    QVERIFY(window.handle());
    auto send = [&](QEvent::Type type, quint32 native, bool repeat) {
        QKeyEvent e(type, 0, Qt::NoModifier, native, 0, 0, QString(), repeat);
        QCoreApplication::sendEvent(&window, &e);
    };
    send(QEvent::KeyPress, kXKeycodeA, false);
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, kXKeycodeA, true);
        send(QEvent::KeyPress, kXKeycodeA, true);
    }
    send(QEvent::KeyRelease, kXKeycodeA, false);
    send(QEvent::KeyPress, kXKeycodeZ, false); // sentinel
    QTRY_VERIFY(!got.isEmpty() && got.last() == Rep({true, 0x1D, {}}));
    QCOMPARE(got, (Reps{{true, 0x04, {}}, {false, 0x04, {}}, {true, 0x1D, {}}}));
    QCOMPARE(window.keyEvents, 9); // none swallowed
}

void TstInputWindow::heldKeysReleasedWhenProgramIsLeft()
{
    // Alt+Tab: Alt and A go down here, the other program gets their releases. Back here,
    // the next press of A must be seen.
    InputHook hook(true, windowOnly());
    Reps got;
    QObject context;
    hook.setKeyboardCallback(&context, [&](bool isDown, uchar code) { got.append({isDown, code, {}}); });
    CountingWindow window;
    window.show();
    QVERIFY(window.handle());
    auto send = [&](QEvent::Type type, quint32 native) {
        QKeyEvent e(type, 0, Qt::NoModifier, native, 0, 0);
        QCoreApplication::sendEvent(&window, &e);
    };
    auto state = [](Qt::ApplicationState s) {
        QApplicationStateChangeEvent e(s);
        QCoreApplication::sendEvent(qApp, &e);
    };
    constexpr quint32 kXKeycodeLeftAlt = 64;
    send(QEvent::KeyPress, kXKeycodeLeftAlt);
    send(QEvent::KeyPress, kXKeycodeA);
    state(Qt::ApplicationActive); // no change of who has the keyboard
    QTRY_COMPARE(got, (Reps{{true, 0xE2, {}}, {true, 0x04, {}}}));
    state(Qt::ApplicationInactive);
    state(Qt::ApplicationActive);
    send(QEvent::KeyPress, kXKeycodeA);
    send(QEvent::KeyRelease, kXKeycodeA);
    QTRY_COMPARE(got.size(), 6);
    const Reps released = got.mid(2, 2);
    QVERIFY(released.contains(Rep{false, 0xE2, {}}));
    QVERIFY(released.contains(Rep{false, 0x04, {}}));
    QCOMPARE(got.mid(4), (Reps{{true, 0x04, {}}, {false, 0x04, {}}}));
}

void TstInputWindow::mouseButtonsOfOwnWindow()
{
    InputHook hook(true, windowOnly());
    Reps got;
    QObject context;
    hook.setMouseCallback(&context, [&](bool isDown, uint code, uint x, uint y) {
        got.append({isDown, int(code), QPoint(int(x), int(y))});
    });

    CountingWindow window;
    window.show();
    auto send = [&](QEvent::Type type, Qt::MouseButton button, QPoint global) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(1, 1), QPointF(global), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, {100, 200});
    send(QEvent::MouseButtonRelease, Qt::LeftButton, {100, 200});
    send(QEvent::MouseButtonPress, Qt::LeftButton, {100, 200});
    send(QEvent::MouseButtonDblClick, Qt::LeftButton, {100, 200});
    send(QEvent::MouseButtonRelease, Qt::LeftButton, {100, 200});
    send(QEvent::MouseButtonPress, Qt::BackButton, {5, 5});
    send(QEvent::MouseButtonPress, Qt::RightButton, {7, 8});
    send(QEvent::MouseButtonPress, Qt::MiddleButton, {9, 10});
    QTRY_COMPARE(got, (Reps{{true, 0xF0, {100, 200}},
                            {false, 0xF0, {100, 200}},
                            {true, 0xF0, {100, 200}},
                            {false, 0xF0, {100, 200}},
                            {true, 0xF1, {7, 8}},
                            {true, 0xF2, {9, 10}}}));
    QCOMPARE(window.mouseEvents, 7);
}

void TstInputWindow::eventsToOtherObjectsIgnored()
{
    InputHook hook(true, windowOnly());
    Reps got;
    QObject context;
    hook.setKeyboardCallback(&context, [&](bool isDown, uchar code) { got.append({isDown, code, {}}); });
    QObject plain;
    QWindow hidden; // never shown: no platform window
    for (QObject *target : {static_cast<QObject *>(&plain), static_cast<QObject *>(&hidden)}) {
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, kXKeycodeA, 0, 0);
        QCoreApplication::sendEvent(target, &e);
    }
    // A key sent to a real window afterwards arrives alone.
    CountingWindow window;
    window.show();
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, kXKeycodeEnter, 0, 0);
    QCoreApplication::sendEvent(&window, &e);
    QTRY_COMPARE(got, (Reps{{true, 0x28, {}}}));
}

// An event reaches the top-level window, then its widget, then the scene's inner
// window; it must be reported once.
void TstInputWindow::nestedSceneReportsOnce()
{
    InputHook hook(true, windowOnly());
    Reps got;
    QObject context;
    hook.setMouseCallback(&context, [&](bool isDown, uint code, uint, uint) { got.append({isDown, int(code), {}}); });
    hook.setKeyboardCallback(&context, [&](bool isDown, uchar code) { got.append({isDown, code, {}}); });

    QWidget top;
    auto *layout = new QVBoxLayout(&top);
    auto *scene = new QQuickWidget;
    scene->setResizeMode(QQuickWidget::SizeRootObjectToView);
    layout->addWidget(scene);
    top.resize(200, 150);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    QWindow *window = top.windowHandle();
    QVERIFY(window);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(60, 50));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, kXKeycodeA, 0, 0);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, kXKeycodeA, 0, 0);
    QCoreApplication::sendEvent(window, &release);
    QKeyEvent sentinel(QEvent::KeyPress, 0, Qt::NoModifier, kXKeycodeZ, 0, 0);
    QCoreApplication::sendEvent(window, &sentinel);
    QTRY_VERIFY(!got.isEmpty() && got.last() == Rep({true, 0x1D, {}}));
    QCOMPARE(got, (Reps{{true, 0xF0, {}}, {false, 0xF0, {}}, {true, 0xF1, {}}, {false, 0xF1, {}}, {true, 0x04, {}},
                        {false, 0x04, {}}, {true, 0x1D, {}}}));
}

QTEST_MAIN(TstInputWindow)
#include "tst_input_window.moc"
