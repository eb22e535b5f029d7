// Fault-injection soak: thousands of mixed commands from the device settings API and
// from r5ctl while the simulated keyboard is unplugged, re-plugged and silenced at
// random moments. Afterwards nothing has crashed or hung, the link is idle, every
// profile file parses, and each setting whose last command was acknowledged holds
// exactly that command's value.
//
// R5_SOAK_SECONDS sets how long it runs (default 3); R5_SOAK_SEED repeats a run.
#include "../cli/cli_test_support.h"
#include "../view/view_test_support.h"
#include "view/myqquickview.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QApplication>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using clitest::runCli;

namespace {
// The window hands its commands to the link's threads and goes on; r5ctl's command
// comes after them, as a command typed after a click would.
void settleView(SimLink &link)
{
    link.hid->drainDetached();
}
} // namespace

namespace {

using Led = std::array<uint8_t, 7>;

// Unplugs, re-plugs and silences the keyboard at random moments until stopped.
class Chaos {
public:
    Chaos(std::shared_ptr<SimKeyboard> kb, quint32 seed) : kb_(std::move(kb)), rng_(seed)
    {
        thread_ = std::thread([this] { loop(); });
    }
    ~Chaos() { stop(); }
    void stop()
    {
        if (!thread_.joinable())
            return;
        stopping_ = true;
        thread_.join();
        kb_->setSilent(false);
        kb_->plug();
    }
    int unplugs() const { return unplugs_; }
    int silences() const { return silences_; }

private:
    void loop()
    {
        while (!stopping_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(rng_.bounded(5, 120)));
            const int what = rng_.bounded(10);
            if (what < 3) {
                kb_->unplug();
                ++unplugs_;
                std::this_thread::sleep_for(std::chrono::milliseconds(rng_.bounded(1, 60)));
                kb_->plug();
            } else if (what == 3) {
                kb_->setSilent(true);
                ++silences_;
                std::this_thread::sleep_for(std::chrono::milliseconds(rng_.bounded(1, 300)));
                kb_->setSilent(false);
            }
        }
    }

    std::shared_ptr<SimKeyboard> kb_;
    QRandomGenerator rng_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> unplugs_{0};
    std::atomic<int> silences_{0};
};

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private slots:
    void mixedCommandsUnderFaults();
};

void TestSoak::mixedCommandsUnderFaults()
{
    const int seconds = qEnvironmentVariableIsSet("R5_SOAK_SECONDS") ? qEnvironmentVariableIntValue("R5_SOAK_SECONDS") : 3;
    const quint32 seed = qEnvironmentVariableIsSet("R5_SOAK_SEED") ? quint32(qEnvironmentVariableIntValue("R5_SOAK_SEED"))
                                                                   : QRandomGenerator::global()->generate();
    qInfo("soak: %d s, seed %u (R5_SOAK_SEED repeats it)", seconds, seed);
    QRandomGenerator rng(seed);

    Installation inst(10);
    SimLink link;
    myQQuickView view;
    view.hidLink = link.hid.get();
    const QString files = inst.path("files");
    QDir().mkpath(files);

    // What the keyboard must hold: set by an acknowledged r5ctl command, forgotten when
    // any later command may have changed it.
    std::array<std::optional<Led>, SimKeyboard::kProfiles> expectedLed;
    int expectedProfile = -1;
    int knownCurrent = 0; // the keyboard's profile while certain, -1 otherwise
    auto forgetCurrentLed = [&] {
        if (knownCurrent >= 0)
            expectedLed[knownCurrent].reset();
        else
            expectedLed.fill(std::nullopt);
    };
    auto randomLed = [&] {
        Led l;
        for (auto &v : l)
            v = uint8_t(rng.bounded(256));
        return l;
    };

    int commands = 0, acknowledged = 0, checked = 0;
    Chaos chaos(link.kb, seed ^ 0x5eed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // The program rediscovers the keyboard after it comes back; so does the soak.
        if (link.hid->deviceList().value(0).commandPath.isEmpty())
            link.hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
        ++commands;
        const int what = rng.bounded(12);
        switch (what) {
        case 0: { // device settings API: lighting record
            const Led l = randomLed();
            view.ui_08H_SetLEDType(l[0], l[1], l[2], l[3], l[4], l[5], l[6]);
            forgetCurrentLed();
            break;
        }
        case 1: {
            QVariantList colors;
            for (int i = 0; i < 21; ++i)
                colors << int(rng.bounded(256));
            view.ui_30H_SetColor(colors);
            break;
        }
        case 2: {
            const int p = rng.bounded(10);
            view.ui_21H_SetCurrentProfile(p);
            expectedProfile = -1;
            knownCurrent = -1;
            break;
        }
        case 3: {
            QVariantList keys;
            for (int i = 0; i < 256; ++i)
                keys << int(rng.bounded(256));
            view.ui_0C0DH_SetKeyMatrix(keys);
            break;
        }
        case 4:
            view.syncLed();
            break;
        case 5:
            view.ui_80H_GetFWVersion();
            view.ui_8C8DH_GetKeyMatrix();
            break;
        case 6: { // r5ctl: lighting record, one the keyboard knows (r5ctl refuses others)
            Led l = randomLed();
            const int effect = int(rng.bounded(17));
            l[0] = uint8_t(effect < 12 ? effect : 0x33 + effect - 12);
            l[1] = uint8_t(rng.bounded(64));
            l[2] = uint8_t(rng.bounded(8));
            l[3] = uint8_t(rng.bounded(2));
            l[4] = uint8_t(rng.bounded(8));
            QStringList args{"lighting"};
            for (uint8_t v : l)
                args << QString::number(v);
            settleView(link);
            const auto o = runCli(link, args);
            forgetCurrentLed();
            if (o.code == cli::kOk) {
                // Acknowledged: the keyboard holds it now, whatever happened before.
                QCOMPARE(link.kb->profile(link.kb->currentProfile()).ledType, l);
                if (knownCurrent >= 0)
                    expectedLed[knownCurrent] = l;
                ++acknowledged;
                ++checked;
            }
            QVERIFY2(o.code == cli::kOk || o.code == cli::kNoKeyboard || o.code == cli::kNotAnswering,
                     qPrintable(o.err));
            break;
        }
        case 7: { // r5ctl: profile switch
            const int p = rng.bounded(1, 11);
            settleView(link);
            const auto o = runCli(link, {"profile", QString::number(p)});
            if (o.code == cli::kOk) {
                QCOMPARE(int(link.kb->currentProfile()), p - 1);
                ++checked;
                expectedProfile = p - 1;
                knownCurrent = p - 1;
                ++acknowledged;
            } else {
                expectedProfile = -1;
                knownCurrent = -1;
            }
            break;
        }
        case 8: { // r5ctl: export, then apply the file back
            const QString file = files + QStringLiteral("/state%1.pf").arg(rng.bounded(3));
            settleView(link);
            const auto o = runCli(link, {"export", file});
            QVERIFY2(o.code == cli::kOk || o.code == cli::kNoKeyboard || o.code == cli::kNotAnswering,
                     qPrintable(o.err));
            if (QFileInfo::exists(file)) {
                const auto a = runCli(link, {"apply", file});
                forgetCurrentLed();
                if (a.code == cli::kOk)
                    ++acknowledged;
            }
            break;
        }
        case 9: { // r5ctl: read-only commands
            runCli(link, {"info"});
            runCli(link, {"profile"});
            break;
        }
        default: // what the scene reads between changes
            view.ui_88H_GetLEDType();
            view.ui_B0H_GetColor();
            QCoreApplication::processEvents();
            break;
        }
    }
    chaos.stop();

    // The link ends idle and still works.
    QVERIFY(link.hid->waitUntilIdle(10000));
    QVERIFY(link.hid->isIdle());
    link.hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    QCOMPARE(runCli(link, {"info"}).code, cli::kOk);

    // Acknowledged settings hold.
    if (expectedProfile >= 0)
        QCOMPARE(int(link.kb->currentProfile()), expectedProfile);
    for (int p = 0; p < SimKeyboard::kProfiles; ++p) {
        if (!expectedLed[p])
            continue;
        QCOMPARE(link.kb->profile(p).ledType, *expectedLed[p]);
        ++checked;
    }

    // Every profile file the program or r5ctl wrote still parses.
    QCoreApplication::processEvents(); // lets pending profile writes reach the disk
    view.deleteLater();
    QStringList parsed;
    for (const QString &dir : {inst.path("modules/setting"), files}) {
        for (const QString &name : QDir(dir).entryList(QDir::Files)) {
            QSettings s(dir + "/" + name, QSettings::IniFormat);
            s.allKeys();
            QVERIFY2(s.status() == QSettings::NoError, qPrintable(name));
            parsed << name;
        }
    }
    qInfo("soak: %d commands, %d acknowledged by r5ctl, %d unplugs, %d silences, %d settings checked, %d files "
          "parsed",
          commands, acknowledged, chaos.unplugs(), chaos.silences(), checked, int(parsed.size()));
    QVERIFY(commands > 0);
}

int main(int argc, char **argv)
{
    // QtTest ends a test function after five minutes; a longer soak asked for gets its
    // own length plus two minutes for the checks at the end.
    const int seconds = qEnvironmentVariableIntValue("R5_SOAK_SECONDS");
    if (seconds > 0 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qint64(seconds) + 120) * 1000));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSoak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_soak.moc"
