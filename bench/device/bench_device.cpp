// Device-link figures against the simulated keyboard:
//  - a key-matrix write (0CH then 0DH) as a ratio of the protocol's floor: four output
//    reports with 8 ms after each = 32 ms; without and with the keyboard's lock that
//    several programs share;
//  - how long one query blocks its caller when the keyboard never sends its data, and
//    when its control transfers hang (5 s, then fail, like the kernel's time-out);
//  - start-up with a healthy and with a hung keyboard: how long the GUI thread is held
//    before the window is shown, and the time to the window's first frame.
#include "app/widget.h"
#include "device/device_table.h"
#include "device/hid_thread.h"
#include "sim/sim_backend.h"
#include "store/paths.h"
#include "view/myqquickview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double elapsedMs(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// lockFile: the file every transfer locks, as the real keyboard's node is (empty: none).
void keyMatrixWrite(const std::string &lockFile)
{
    auto kb = std::make_shared<SimKeyboard>();
    SimDeviceOptions options;
    options.lockFile = lockFile;
    Hid_Thread hid(std::make_unique<SimHidBackend>(kb, options));
    hid.buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    std::vector<double> ms;
    std::array<uchar, 128> half{};
    for (int i = 0; i < 20; ++i) {
        half.fill(static_cast<uchar>(i));
        QElapsedTimer t;
        t.start();
        hid.hid_0CH_SetKeyMatrix_1(half.data());
        hid.hid_0DH_SetKeyMatrix_2(half.data());
        hid.waitUntilIdle(5000);
        ms.push_back(elapsedMs(t));
    }
    const double floorMs = 4 * Hid_Thread::kIdlePollMs;
    std::printf("key-matrix write%s: median %.2f ms, worst %.2f ms, floor %.0f ms, ratio %.3f (goal <= %s)\n",
                lockFile.empty() ? "" : " under the keyboard lock", median(ms), *std::max_element(ms.begin(), ms.end()),
                floorMs, median(ms) / floorMs, lockFile.empty() ? "1.10" : "1.03");
}

void blockedQueries()
{
    auto kb = std::make_shared<SimKeyboard>();
    Hid_Thread hid(std::make_unique<SimHidBackend>(kb));
    hid.buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    std::array<uchar, 128> half{};

    kb->setCurrentProfile(3);
    std::vector<double> healthy;
    int answered = 0;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        uchar profile = 0;
        hid.hid_A1H_GetCurrentProfile(profile);
        healthy.push_back(elapsedMs(t));
        answered += profile == 3;
    }
    std::printf("healthy keyboard query (A1H): median %.3f ms, %d of 20 answered\n", median(healthy), answered);

    kb->setSilent(true);
    std::vector<double> silent;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        hid.hid_8CH_GetKeyMatrix_1(half.data());
        silent.push_back(elapsedMs(t));
    }
    kb->setSilent(false);
    std::printf("silent keyboard query (8CH): blocks %.1f ms (time-out %d ms, over by %.1f ms; goal <= 50)\n",
                median(silent), Hid_Thread::kQueryTimeoutMs, median(silent) - Hid_Thread::kQueryTimeoutMs);

    std::vector<double> hung;
    for (int i = 0; i < 3; ++i) {
        kb->setFeatureHang(std::chrono::milliseconds(5000));
        QElapsedTimer t;
        t.start();
        uchar profile = 0;
        hid.hid_A1H_GetCurrentProfile(profile);
        hung.push_back(elapsedMs(t));
        kb->setFeatureHang(std::chrono::milliseconds(0)); // ends the stuck transfer now
        hid.waitUntilIdle(6000);
    }
    std::printf("hung keyboard query (A1H, transfers hang 5 s): blocks %.1f ms (time-out %d ms, over by %.1f ms; "
                "goal <= 50)\n",
                median(hung), Hid_Thread::kQueryTimeoutMs, median(hung) - Hid_Thread::kQueryTimeoutMs);
}

struct StartFigures {
    double shownMs = 0;      // GUI thread from construction until the window is shown
    double firstFrameMs = 0; // until the first frame has been rendered
};

StartFigures startOnce(bool hung)
{
    auto kb = std::make_shared<SimKeyboard>();
    if (hung)
        kb->setFeatureHang(std::chrono::milliseconds(5000));
    StartFigures f;
    QElapsedTimer t;
    t.start();
    {
        Widget w(std::make_unique<SimHidBackend>(kb));
        w.checkDevice();
        w.showNormal();
        w.startUI();
        f.shownMs = elapsedMs(t);
        QEventLoop loop;
        QObject::connect(w.view()->quickWindow(), &QQuickWindow::afterRendering, &loop, [&] {
            f.firstFrameMs = elapsedMs(t);
            loop.quit();
        }, Qt::SingleShotConnection);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        kb->setFeatureHang(std::chrono::milliseconds(0));
        w.link().waitUntilIdle(6000);
    }
    return f;
}

void startUp()
{
    QTemporaryDir dir; // no settings: every file reads as its defaults
    QDir::setCurrent(dir.path());
    startOnce(false); // the QML engine's first start is not the figure
    std::vector<double> shown[2], frame[2];
    for (int i = 0; i < 5; ++i) {
        for (int hung = 0; hung < 2; ++hung) {
            const StartFigures f = startOnce(hung != 0);
            shown[hung].push_back(f.shownMs);
            frame[hung].push_back(f.firstFrameMs);
        }
    }
    std::printf("start-up, window shown: healthy %.1f ms, hung %.1f ms (ratio %.2f)\n", median(shown[0]),
                median(shown[1]), median(shown[1]) / median(shown[0]));
    std::printf("start-up, first frame: healthy %.1f ms, hung %.1f ms (ratio %.2f)\n", median(frame[0]),
                median(frame[1]), median(frame[1]) / median(frame[0]));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The scene's own messages (missing pictures in an empty folder) are not figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    keyMatrixWrite({});
    // Each of the two commands takes and drops the keyboard's cross-process lock.
    QTemporaryDir locks;
    keyMatrixWrite(locks.filePath(QStringLiteral("keyboard.lock")).toStdString());
    blockedQueries();
    startUp();
    return 0;
}
