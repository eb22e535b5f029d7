// r5ctl's commands against a simulated keyboard: what reaches the keyboard, what a
// profile file gets, and the exit code of every kind of failure.
#include "cli_test_support.h"
#include "ipc/keyboard_notice.h"
#include "macro/macro_encoder.h"
#include "macro/macro_library.h"
#include "store/paths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using clitest::readText;
using clitest::runCli;
using clitest::writeText;

namespace {

// A profile file with every setting; colours are the scene's 0 .. 255.
QByteArray fullProfile()
{
    QByteArray text = "[color]\nledType=5, 40, 2, 1, 3, 33, 66\n"
                      "color=255, 3, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 200\n"
                      "[keydefine0]\n0=4, 0\n1=30, 64\n127=255, 255\n[userPicture]\n2=";
    for (int p = 0; p < 128; ++p)
        text += QByteArray::number(p % 3) + ", " + QByteArray::number(p) + ", " + QByteArray::number(255 - p)
            + ", 7" + (p < 127 ? ", " : "\n");
    return text;
}

const QByteArray kKeyCodes = "[common]\nusbStr=A, B\nusbCode=4, 5\n";

} // namespace

class TestCliRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lightingReachesTheKeyboard();
    void commandsRecordLikeTheWindow_data();
    void commandsRecordLikeTheWindow();
    void profileSwitchIsRecordedAndAnnounced();
    void macroIsRecordedInTheSlotsMacro();
    void macroIsRecordedInOneReplacement();
    void failedProfileReadSendsNothing();
    void recordFailureIsReported();
    void busyKeyboardIsTold();
    void permissionDeniedIsTold();
    void profileSwitchAndShow();
    void profileBeyondTheKeyboardsCount();
    void applySendsEverySetting();
    void applyRefusesBadFiles_data();
    void applyRefusesBadFiles();
    void exportThenApplyCarriesTheState();
    void exportFailureKeepsTheOldFile();
    void macroIsDownloaded();
    void macroTooLongOrOutOfRange();
    void noKeyboard_data();
    void noKeyboard();
    void silentKeyboardWritesNoFile();
    void infoAndList();
    void lightingByName_data();
    void lightingByName();
    void colourNamesFollowThePalette_data();
    void colourNamesFollowThePalette();
    void unknownLightingSendsNothing_data();
    void unknownLightingSendsNothing();
    void changesAreReported_data();
    void changesAreReported();
    void json_data();
    void json();
    void macroSlotsCountFromOne();
    void macroWithoutActionsIsRefused_data();
    void macroWithoutActionsIsRefused();

private:
    QTemporaryDir dir;
    QTemporaryDir data;    // the user's data folder: setting/ and macro/
    QTemporaryDir runtime; // $XDG_RUNTIME_DIR
    QString path(const QString &name) const { return dir.filePath(name); }
    QString profileFile(int n) const { return data.filePath(QStringLiteral("setting/p%1.bin").arg(n)); }
};

void TestCliRun::initTestCase()
{
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    paths::setWritableModules(data.path());
}

void TestCliRun::init()
{
    // Every test starts with an empty data folder.
    QDir(data.path()).removeRecursively();
    QVERIFY(QDir().mkpath(data.filePath("setting")));
    QVERIFY(QDir().mkpath(data.filePath("macro")));
}

void TestCliRun::lightingReachesTheKeyboard()
{
    SimLink link;
    const auto o = runCli(link, {"lighting", "11", "63", "7", "1", "6", "200", "9"});
    QCOMPARE(o.code, cli::kOk);
    QCOMPARE(link.kb->profile(link.kb->currentProfile()).ledType, (std::array<uint8_t, 7>{11, 63, 7, 1, 6, 200, 9}));
}

void TestCliRun::commandsRecordLikeTheWindow_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("value");
    QTest::newRow("lighting") << QStringList{"lighting", "11", "63", "7", "1", "6", "200", "9"}
                              << QStringLiteral("color/ledType")
                              << QStringList{"11", "63", "7", "1", "6", "200", "9"};
    QTest::newRow("apply: palette as given, 0 to 255")
        << QStringList{"apply", "@full.pf"} << QStringLiteral("color/color")
        << QStringList{"255", "3", "4", "8", "12", "16", "20", "24", "28", "32", "36",
                       "40", "44", "48", "52", "56", "60", "64", "68", "72", "200"};
    QTest::newRow("apply: key pairs") << QStringList{"apply", "@full.pf"} << QStringLiteral("keydefine0/1")
                                      << QStringList{"30", "64"};
    QTest::newRow("apply: a key the file leaves out is no key")
        << QStringList{"apply", "@full.pf"} << QStringLiteral("keydefine0/2") << QStringList{"0", "0"};
}

void TestCliRun::commandsRecordLikeTheWindow()
{
    QFETCH(QStringList, args);
    QFETCH(QString, key);
    QFETCH(QStringList, value);
    writeText(path("full.pf"), fullProfile());
    for (QString &a : args)
        if (a.startsWith('@'))
            a = path(a.mid(1));
    // The user's profile 3 holds a setting the command does not touch: it stays.
    writeText(profileFile(3), "[sensor]\nreportRate_R6=5\n");
    SimLink link;
    link.kb->setCurrentProfile(2);
    QCOMPARE(runCli(link, args).code, cli::kOk);
    QSettings recorded(profileFile(3), QSettings::IniFormat);
    QCOMPARE(recorded.value(key).toStringList(), value);
    QCOMPARE(recorded.value("sensor/reportRate_R6").toString(), QStringLiteral("5"));
    QVERIFY(!QFileInfo::exists(profileFile(1))); // only the current profile is recorded
}

void TestCliRun::profileSwitchIsRecordedAndAnnounced()
{
    SimLink link;
    link.kb->editProfile(6).ledType = {3, 40, 2, 1, 4, 0, 0};
    link.kb->editProfile(6).palette[0] = 63;
    QCOMPARE(runCli(link, {"profile", "7"}).code, cli::kOk);
    // As the window reads the keyboard after a switch: lighting, and palette x 4.
    QSettings recorded(profileFile(7), QSettings::IniFormat);
    QCOMPARE(recorded.value("color/ledType").toStringList(), (QStringList{"3", "40", "2", "1", "4", "0", "0"}));
    QCOMPARE(recorded.value("color/color").toStringList().value(0), QStringLiteral("252"));
    const auto notice = ipc::readProfileNotice();
    QVERIFY(notice.has_value());
    QCOMPARE(notice->profile, 6);
    QCOMPARE(notice->pid, qint64(QCoreApplication::applicationPid()));
}

void TestCliRun::macroIsRecordedInTheSlotsMacro()
{
    writeText(path("KeyCodeDef.bin"), kKeyCodes);
    writeText(path("m.mc"), "[config]\nindex=-1\ntotal=2\nrepeat=3\n[macro]\n0=A    [Down]\n1=A      [Up]\n");
    // Slot 7 (index 6 in the file) belongs to a macro of the library; slot 10 to none.
    writeText(data.filePath("macro/Six.bin"), "[config]\nindex=6\ntotal=1\nrepeat=1\ndid=0\n[macro]\n0=B    [Down]\n");
    SimLink link;
    QCOMPARE(runCli(link, {"macro", path("m.mc"), "7"}, path("KeyCodeDef.bin")).code, cli::kOk);
    MacroLibrary library(data.filePath("macro"));
    QCOMPARE(library.loadLines("Six"), (QStringList{"A    [Down]", "A      [Up]"}));
    QCOMPARE(library.loadConfig("Six"), (QVariantList{6, 3}));
    QCOMPARE(runCli(link, {"macro", path("m.mc"), "10"}, path("KeyCodeDef.bin")).code, cli::kOk);
    QCOMPARE(library.fileNames(), (QStringList{"Macro. 001.bin", "Six.bin"}));
    QCOMPARE(library.loadConfig("Macro. 001"), (QVariantList{9, 3}));
    QCOMPARE(library.loadLines("Macro. 001").size(), 2);
}

// Lines and repeat count land in one replacement of the file: a program killed between two
// would leave the new lines with the old count (or the other way round).
void TestCliRun::macroIsRecordedInOneReplacement()
{
    writeText(path("KeyCodeDef.bin"), kKeyCodes);
    writeText(path("m.mc"), "[config]\nindex=-1\ntotal=2\nrepeat=3\n[macro]\n0=A    [Down]\n1=A      [Up]\n");
    writeText(data.filePath("macro/Six.bin"), "[config]\nindex=6\ntotal=1\nrepeat=1\ndid=0\n[macro]\n0=B    [Down]\n");
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(data.filePath("macro")).constData(), IN_MOVED_TO) >= 0);
    SimLink link;
    QCOMPARE(runCli(link, {"macro", path("m.mc"), "7"}, path("KeyCodeDef.bin")).code, cli::kOk);
    int replaced = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *at = buffer; at < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if (event->len > 0 && QByteArray(event->name) == "Six.bin")
                ++replaced;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    QCOMPARE(replaced, 1);
    MacroLibrary library(data.filePath("macro"));
    QCOMPARE(library.loadLines("Six"), (QStringList{"A    [Down]", "A      [Up]"}));
    QCOMPARE(library.loadConfig("Six"), (QVariantList{6, 3}));
}

void TestCliRun::failedProfileReadSendsNothing()
{
    SimLink link;
    link.kb->setFeatureReplyEcho(0x21); // every reply is another command's answer
    link.kb->clearReports();
    const auto o = runCli(link, {"lighting", "1", "2", "3", "0", "0", "0", "0"});
    QCOMPARE(o.code, cli::kNotAnswering);
    for (const auto &r : link.kb->reports())
        QVERIFY(r.kind != SimKeyboard::ReportKind::SetFeature || r.bytes.at(1) != 0x08);
    QVERIFY(QDir(data.filePath("setting")).entryList(QDir::Files).isEmpty());
    // "profile" fails too rather than printing profile 1.
    const auto shown = runCli(link, {"profile"});
    QCOMPARE(shown.code, cli::kNotAnswering);
    QVERIFY(shown.out.isEmpty());
}

void TestCliRun::recordFailureIsReported()
{
    writeText(profileFile(1), "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n");
    QVERIFY(QFile::setPermissions(profileFile(1), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    SimLink link;
    const auto o = runCli(link, {"lighting", "9", "9", "7", "0", "0", "0", "0"});
    QFile::setPermissions(profileFile(1), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(o.code, cli::kCannotWrite);
    QVERIFY2(o.err.contains("read-only") && o.err.contains("p1.bin"), qPrintable(o.err));
    // The keyboard took it; the file kept what it had.
    QCOMPARE(int(link.kb->profile(0).ledType[0]), 9);
    QCOMPARE(readText(profileFile(1)), QByteArray("[color]\nledType=1, 2, 3, 4, 5, 6, 7\n"));
}

void TestCliRun::busyKeyboardIsTold()
{
    // Another program holds the keyboard for longer than the time-out.
    SimDeviceOptions options;
    options.lockFile = path("keyboard.lock").toStdString();
    SimLink link(true, options);
    ipc::FileLock other;
    QCOMPARE(other.tryAcquire(options.lockFile, true), ipc::FileLock::Result::Held);
    link.kb->clearReports();
    const auto o = runCli(link, {"profile"});
    QCOMPARE(o.code, cli::kNotAnswering);
    QVERIFY2(o.err.contains("busy"), qPrintable(o.err));
    QVERIFY(link.kb->reports().empty());
    other.release();
    QCOMPARE(runCli(link, {"profile"}).code, cli::kOk);
}

void TestCliRun::permissionDeniedIsTold()
{
    SimLink link;
    link.kb->setAccessDenied(true);
    link.hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
    for (const QStringList &args : {QStringList{"info"}, QStringList{"profile", "2"}}) {
        const auto o = runCli(link, args);
        QCOMPARE(o.code, cli::kNoKeyboard);
        QVERIFY2(o.err.contains("permission denied") && o.err.contains("60-r5-keyboard.rules")
                     && o.err.contains("seat") && o.err.contains("sim:0:cmd"),
                 qPrintable(o.err));
    }
}

void TestCliRun::profileSwitchAndShow()
{
    SimLink link;
    QCOMPARE(runCli(link, {"profile", "4"}).code, cli::kOk);
    QCOMPARE(int(link.kb->currentProfile()), 3);
    const auto o = runCli(link, {"profile"});
    QCOMPARE(o.code, cli::kOk);
    QCOMPARE(o.out, QStringLiteral("4\n"));
}

void TestCliRun::profileBeyondTheKeyboardsCount()
{
    SimLink link;
    cli::Limits limits;
    limits.profiles = 3;
    QCOMPARE(runCli(link, {"profile", "4"}, {}, limits).code, cli::kOutOfRange);
    QCOMPARE(int(link.kb->currentProfile()), 0);
}

void TestCliRun::applySendsEverySetting()
{
    SimLink link;
    link.kb->setCurrentProfile(2);
    writeText(path("full.pf"), fullProfile());
    const QByteArray before = readText(path("full.pf"));
    const auto o = runCli(link, {"apply", path("full.pf")});
    QCOMPARE(o.code, cli::kOk);
    const SimKeyboard::Profile p = link.kb->profile(2);
    QCOMPARE(p.ledType, (std::array<uint8_t, 7>{5, 40, 2, 1, 3, 33, 66}));
    // Colours go to the keyboard divided by 4.
    QCOMPARE(int(p.palette[0]), 63);
    QCOMPARE(int(p.palette[1]), 0);
    QCOMPARE(int(p.palette[20]), 50);
    QCOMPARE(int(p.palette[21]), 0);
    QCOMPARE(int(p.keyMatrix[0]), 4);
    QCOMPARE(int(p.keyMatrix[2]), 30);
    QCOMPARE(int(p.keyMatrix[3]), 64);
    QCOMPARE(int(p.keyMatrix[4]), 0); // a position the file leaves out is no key
    QCOMPARE(int(p.keyMatrix[254]), 255);
    for (int pos : {0, 5, 127}) {
        QCOMPARE(int(p.pictures[2][0][pos]), pos % 3);
        QCOMPARE(int(p.pictures[2][1][pos]), pos / 4);
        QCOMPARE(int(p.pictures[2][2][pos]), (255 - pos) / 4);
        QCOMPARE(int(p.pictures[2][3][pos]), 1);
    }
    // Other profiles and pictures the file does not name stay as they were.
    QCOMPARE(link.kb->profile(0).ledType, SimKeyboard().profile(0).ledType);
    QCOMPARE(p.pictures[1], SimKeyboard().profile(2).pictures[1]);
    QCOMPARE(readText(path("full.pf")), before);
}

void TestCliRun::applyRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("no profile keys") << QByteArray("[common]\ntotal=3\n") << true;
    QTest::newRow("short lighting record") << QByteArray("[color]\nledType=1, 2, 3\n") << true;
    QTest::newRow("lighting value 256") << QByteArray("[color]\nledType=1, 2, 3, 4, 5, 6, 256\n") << true;
    QTest::newRow("lighting value text") << QByteArray("[color]\nledType=1, 2, x, 4, 5, 6, 7\n") << true;
    QTest::newRow("palette of 20") << QByteArray("[color]\ncolor=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
                                                 "15, 16, 17, 18, 19, 20\n")
                                   << true;
    QTest::newRow("single key value") << QByteArray("[keydefine0]\n5=4\n") << true;
    QTest::newRow("negative key byte") << QByteArray("[keydefine0]\n5=4, -1\n") << true;
    QTest::newRow("picture of 384") << (QByteArray("[userPicture]\n0=") + QByteArray("1, ").repeated(383) + "1\n")
                                    << true;
    // A good lighting record does not make a bad palette acceptable: nothing is sent.
    QTest::newRow("good and bad together") << QByteArray("[color]\nledType=1, 2, 3, 4, 5, 6, 7\ncolor=1, 2\n")
                                           << true;
}

void TestCliRun::applyRefusesBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    SimLink link;
    const QString file = path(QStringLiteral("bad-%1.pf").arg(QTest::currentDataTag()));
    if (create)
        writeText(file, content);
    link.kb->clearReports();
    const auto o = runCli(link, {"apply", file});
    QCOMPARE(o.code, cli::kBadFile);
    QVERIFY(o.err.contains(file));
    QVERIFY(link.kb->reports().empty());
}

void TestCliRun::exportThenApplyCarriesTheState()
{
    SimLink from;
    writeText(path("source.pf"), fullProfile());
    QCOMPARE(runCli(from, {"apply", path("source.pf")}).code, cli::kOk);
    const auto o = runCli(from, {"export", path("state.pf")});
    QCOMPARE(o.code, cli::kOk);

    // The file is a profile the program reads: lists in the program's key layout.
    QSettings s(path("state.pf"), QSettings::IniFormat);
    QCOMPARE(s.value("color/ledType").toStringList(), (QStringList{"5", "40", "2", "1", "3", "33", "66"}));
    QCOMPARE(s.value("color/color").toStringList().value(0), QStringLiteral("252"));
    QCOMPARE(s.value("keydefine0/1").toStringList(), (QStringList{"30", "64"}));
    QCOMPARE(s.value("userPicture/2").toStringList().size(), 512);
    QCOMPARE(s.value("userPicture/4").toStringList().size(), 512);

    SimLink to;
    to.kb->setCurrentProfile(5);
    QCOMPARE(runCli(to, {"apply", path("state.pf")}).code, cli::kOk);
    const SimKeyboard::Profile a = from.kb->profile(0), b = to.kb->profile(5);
    QCOMPARE(b.ledType, a.ledType);
    QCOMPARE(b.palette, a.palette);
    QCOMPARE(b.keyMatrix, a.keyMatrix);
    QCOMPARE(b.pictures, a.pictures);
}

void TestCliRun::exportFailureKeepsTheOldFile()
{
    SimLink link;
    // A full disk: files may not grow beyond 64 bytes, the old file is smaller.
    writeText(path("old.pf"), "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n");
    struct rlimit old {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
    struct rlimit small = old;
    small.rlim_cur = 64;
    std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    const auto o = runCli(link, {"export", path("old.pf")});
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &old) == 0);
    QCOMPARE(o.code, cli::kCannotWrite);
    QVERIFY(o.err.contains(path("old.pf")));
    QCOMPARE(readText(path("old.pf")), QByteArray("[color]\nledType=1, 2, 3, 4, 5, 6, 7\n"));
    QCOMPARE(QDir(dir.path()).entryList({"old.pf*"}, QDir::Files | QDir::Hidden), QStringList{"old.pf"});

    // A folder that is not there.
    QCOMPARE(runCli(link, {"export", path("no/such/folder/x.pf")}).code, cli::kCannotWrite);
    QCOMPARE(runCli(link, {"export", dir.path()}).code, cli::kCannotWrite);
}

void TestCliRun::macroIsDownloaded()
{
    SimLink link;
    writeText(path("KeyCodeDef.bin"), kKeyCodes);
    writeText(path("m.mc"), "[config]\nindex=-1\ntotal=3\nrepeat=1\n[macro]\n0=A    [Down]\n1=1000   [Delay]\n"
                            "2=A      [Up]\n");
    QCOMPARE(runCli(link, {"macro", path("m.mc"), "7"}, path("KeyCodeDef.bin")).code, cli::kOk);
    const std::array<uint8_t, 128> slot = link.kb->macroSlot(6);
    // 00 01 | 01 04 | 7F 00 00 64 | 81 04 | 00 00, pairs exchanged.
    const std::array<uint8_t, 12> expected{0x01, 0x00, 0x04, 0x01, 0x00, 0x7F, 0x64, 0x00, 0x04, 0x81, 0x00, 0x00};
    QVERIFY(std::equal(expected.begin(), expected.end(), slot.begin()));
    // A macro file of the library (.bin) works the same way.
    writeText(path("Macro. 001.bin"), "[config]\nindex=0\ntotal=1\nrepeat=1\n[macro]\n0=B    [Down]\n");
    QCOMPARE(runCli(link, {"macro", path("Macro. 001.bin"), "8"}, path("KeyCodeDef.bin")).code, cli::kOk);
    QCOMPARE(int(link.kb->macroSlot(7)[2]), 5);
}

void TestCliRun::macroTooLongOrOutOfRange()
{
    SimLink link;
    writeText(path("KeyCodeDef.bin"), kKeyCodes);
    QByteArray text = "[config]\ntotal=70\n[macro]\n";
    for (int i = 0; i < 70; ++i)
        text += QByteArray::number(i) + "=A    [Down]\n";
    writeText(path("long.mc"), text);
    const std::array<uint8_t, 128> before = link.kb->macroSlot(2);
    const auto o = runCli(link, {"macro", path("long.mc"), "3"}, path("KeyCodeDef.bin"));
    QCOMPARE(o.code, cli::kBadFile);
    QVERIFY(o.err.contains("144 bytes"));
    QCOMPARE(link.kb->macroSlot(2), before);

    writeText(path("notmacro.mc"), "[color]\nledType=1\n");
    QCOMPARE(runCli(link, {"macro", path("notmacro.mc"), "3"}, path("KeyCodeDef.bin")).code, cli::kBadFile);
    cli::Limits limits;
    limits.macroSlots = 16;
    writeText(path("ok.mc"), "[config]\ntotal=1\n[macro]\n0=A    [Down]\n");
    // Below and above: one range, the definition's.
    for (const char *slot : {"0", "17", "256"}) {
        const auto o = runCli(link, {"macro", path("ok.mc"), slot}, path("KeyCodeDef.bin"), limits);
        QCOMPARE(o.code, cli::kOutOfRange);
        QVERIFY2(o.err.startsWith(QStringLiteral("r5ctl: the macro slot must be from 1 to 16, not %1 ").arg(slot)),
                 qPrintable(o.err));
    }
    QCOMPARE(runCli(link, {"macro", path("ok.mc"), "16"}, path("KeyCodeDef.bin"), limits).code, cli::kOk);
    QCOMPARE(int(link.kb->macroSlot(15)[2]), 4);
}

void TestCliRun::noKeyboard_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("list") << QStringList{"list"};
    QTest::newRow("info") << QStringList{"info"};
    QTest::newRow("profile") << QStringList{"profile"};
    QTest::newRow("profile 2") << QStringList{"profile", "2"};
    QTest::newRow("lighting") << QStringList{"lighting", "1", "1", "1", "1", "1", "1", "1"};
    QTest::newRow("export") << QStringList{"export", "x.pf"};
}

void TestCliRun::noKeyboard()
{
    QFETCH(QStringList, args);
    // Never found, and found but unplugged since.
    SimDeviceOptions commandOnly;
    commandOnly.eventInterface = false;
    SimLink never(true, commandOnly);
    QCOMPARE(runCli(never, args).code, cli::kNoKeyboard);
    SimLink gone;
    gone.kb->unplug();
    const auto o = runCli(gone, args);
    QCOMPARE(o.code, args.first() == "list" ? cli::kOk : cli::kNoKeyboard);
    QVERIFY(!QFileInfo::exists("x.pf"));
}

void TestCliRun::silentKeyboardWritesNoFile()
{
    SimLink link;
    link.kb->setSilent(true);
    const auto o = runCli(link, {"export", path("silent.pf")});
    QCOMPARE(o.code, cli::kNotAnswering);
    QVERIFY(!QFileInfo::exists(path("silent.pf")));
    writeText(path("full.pf"), fullProfile());
    QCOMPARE(runCli(link, {"apply", path("full.pf")}).code, cli::kNotAnswering);
}

void TestCliRun::infoAndList()
{
    SimLink link;
    link.kb->setFirmwareVersion(0x1A0F);
    const auto o = runCli(link, {"info"});
    QCOMPARE(o.code, cli::kOk);
    QVERIFY2(o.out.contains("firmware\t1A.0F\n"), qPrintable(o.out));
    QVERIFY(o.out.contains("keyboard mode\tstandard\n"));
    const auto l = runCli(link, {"list"});
    QCOMPARE(l.code, cli::kOk);
    QCOMPARE(l.out.count('\n'), 1);
    QVERIFY(l.out.contains("sim:0:cmd"));
}

using Led = std::array<uint8_t, 7>;

void TestCliRun::lightingByName_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Led>("before");
    QTest::addColumn<Led>("after");
    QTest::addColumn<QString>("said");
    const Led start{0x00, 63, 3, 0, 0, 224, 60};
    QTest::newRow("every option") << QStringList{"wave", "--speed", "3", "--brightness", "4", "--direction", "left",
                                                 "--colour", "yellow"}
                                  << start << Led{0x02, 36, 5, 1, 3, 224, 60}
                                  << "lighting: wave, speed 3, brightness 4, direction left, colour 3 (yellow, "
                                     "#FCFC00)\n";
    // What is not named stays as the keyboard has it.
    QTest::newRow("effect alone") << QStringList{"NEON"} << Led{0x01, 27, 2, 1, 4, 33, 66}
                                  << Led{0x07, 27, 2, 1, 4, 33, 66}
                                  << "lighting: neon, speed 6, brightness 3, direction left, colour 4 (cyan, "
                                     "#00FCFC)\n";
    QTest::newRow("user picture, loop") << QStringList{"user define 2", "--color=loop"} << start
                                        << Led{0x34, 63, 3, 0, 7, 224, 60}
                                        << "lighting: user-define-2, speed 5, brightness 7, direction right, colour "
                                           "loop\n";
}

void TestCliRun::lightingByName()
{
    QFETCH(QStringList, args);
    QFETCH(Led, before);
    QFETCH(Led, after);
    QFETCH(QString, said);
    SimLink link;
    link.kb->editProfile(0).ledType = before;
    args.prepend("lighting");
    const auto o = runCli(link, args);
    QCOMPARE(o.code, cli::kOk);
    QCOMPARE(link.kb->profile(0).ledType, after);
    QCOMPARE(o.out, said);
    QStringList recorded;
    for (uint8_t v : after)
        recorded << QString::number(v);
    QCOMPARE(QSettings(profileFile(1), QSettings::IniFormat).value("color/ledType").toStringList(), recorded);
}

using Colours = std::array<std::array<uint8_t, 3>, 7>; // the keyboard's palette, 0 .. 63

void TestCliRun::colourNamesFollowThePalette_data()
{
    QTest::addColumn<Colours>("palette");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("place");   // the record's colour byte; -1: refused, nothing sent
    QTest::addColumn<QString>("said"); // in the line said, or in the refusal
    // The simulated keyboard's own palette: red, green, blue, yellow, cyan, magenta, white.
    const Colours factory{{{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 0}, {0, 63, 63}, {63, 0, 63}, {63, 63, 63}}};
    // A user's: no red, no blue; a dim yellow last, orange, grey, brown, black.
    const Colours own{{{63, 32, 0}, {0, 40, 0}, {16, 16, 16}, {40, 20, 10}, {0, 0, 0}, {20, 0, 40}, {30, 30, 0}}};
    QTest::newRow("yellow where it is") << factory << "yellow" << 3 << "colour 3 (yellow, #FCFC00)\n";
    QTest::newRow("blue, not the third swatch") << factory << "Blue" << 2 << "colour 2 (blue, #0000FC)\n";
    QTest::newRow("a place's number") << factory << "2" << 2 << "colour 2 (blue, #0000FC)\n";
    QTest::newRow("a dim yellow is yellow") << own << "yellow" << 6 << "colour 6 (yellow, #787800)\n";
    QTest::newRow("a dim green is green") << own << "green" << 1 << "colour 1 (green, #00A000)\n";
    QTest::newRow("grey is a dim white") << own << "white" << 2 << "colour 2 (white, #404040)\n";
    QTest::newRow("a number without a name") << own << "3" << 3 << "colour 3 (#A05028)\n";
    QTest::newRow("loop needs no palette") << own << "loop" << 7 << "colour loop\n";
    QTest::newRow("orange is not red") << own << "red" << -1
                                       << "no colour of the keyboard's palette is near red; its places are 0 "
                                          "(#FC8000), 1 (green, #00A000), 2 (white, #404040), 3 (#A05028), 4 "
                                          "(#000000), 5 (#5000A0), 6 (yellow, #787800), and 7 (loop)";
    QTest::newRow("purple is not blue") << own << "blue" << -1 << "near blue; its places are 0 (#FC8000)";
}

void TestCliRun::colourNamesFollowThePalette()
{
    QFETCH(Colours, palette);
    QFETCH(QString, colour);
    QFETCH(int, place);
    QFETCH(QString, said);
    SimLink link;
    const Led before{0x00, 63, 3, 0, 0, 224, 60};
    link.kb->editProfile(0).ledType = before;
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 3; ++c)
            link.kb->editProfile(0).palette[size_t(3 * i + c)] = palette[size_t(i)][size_t(c)];
    const auto o = runCli(link, {"lighting", "static", "--colour", colour});
    if (place < 0) {
        QCOMPARE(o.code, cli::kUsage);
        QVERIFY2(o.err.startsWith("r5ctl: ") && o.err.contains(said), qPrintable(o.err));
        QCOMPARE(link.kb->profile(0).ledType, before);
        QVERIFY(QDir(data.filePath("setting")).entryList(QDir::Files).isEmpty());
        return;
    }
    QVERIFY2(o.code == cli::kOk, qPrintable(o.err));
    QCOMPARE(int(link.kb->profile(0).ledType[4]), place);
    QVERIFY2(o.out.startsWith("lighting: static, ") && o.out.endsWith(", " + said), qPrintable(o.out));
}

void TestCliRun::unknownLightingSendsNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("told");
    QTest::newRow("effect 99") << QStringList{"99", "63", "3", "0", "7", "0", "0"} << "no effect 99";
    QTest::newRow("brightness 64") << QStringList{"2", "64", "3", "0", "7", "0", "0"} << "brightness";
    QTest::newRow("speed 8") << QStringList{"2", "63", "8", "0", "7", "0", "0"} << "speed";
    QTest::newRow("direction 3") << QStringList{"2", "63", "3", "3", "7", "0", "0"} << "direction";
    QTest::newRow("colour 8") << QStringList{"2", "63", "3", "0", "8", "0", "0"} << "colour";
    QTest::newRow("effect name") << QStringList{"rainbow"} << "no effect \"rainbow\"";
    QTest::newRow("speed step 0") << QStringList{"wave", "--speed", "0"} << "--speed must be from 1 to 7";
    QTest::newRow("colour name") << QStringList{"wave", "--colour", "orange"} << "--colour must be one of red";
}

void TestCliRun::unknownLightingSendsNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QString, told);
    SimLink link;
    link.kb->clearReports();
    args.prepend("lighting");
    const auto o = runCli(link, args);
    QCOMPARE(o.code, cli::kUsage);
    QVERIFY2(o.err.startsWith("r5ctl: ") && o.err.contains(told), qPrintable(o.err));
    QVERIFY(link.kb->reports().empty());
    QVERIFY(QDir(data.filePath("setting")).entryList(QDir::Files).isEmpty());
}

void TestCliRun::changesAreReported_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said"); // @ stands for the test's folder
    QTest::newRow("profile") << QStringList{"profile", "3"} << "profile: P03 is now current\n";
    QTest::newRow("lighting record") << QStringList{"lighting", "10", "45", "1", "1", "7", "0", "0"}
                                     << "lighting: marquee-circle, speed 7, brightness 5, direction left, colour loop\n";
    QTest::newRow("apply") << QStringList{"apply", "@/full.pf"}
                           << "apply: @/full.pf sent to P01 (key assignments, lighting, palette, user picture 3)\n";
    QTest::newRow("export") << QStringList{"export", "@/out.pf"} << "export: the keyboard's current profile is in @/out.pf\n";
    QTest::newRow("macro") << QStringList{"macro", "@/m.mc", "2"} << "macro: slot 2 written (3 actions)\n";
}

void TestCliRun::changesAreReported()
{
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    said.replace('@', dir.path());
    for (QString &a : args)
        a.replace('@', dir.path());
    writeText(path("full.pf"), fullProfile());
    writeText(path("KeyCodeDef.bin"), kKeyCodes);
    writeText(path("m.mc"), "[config]\ntotal=3\n[macro]\n0=A    [Down]\n1=10   [Delay]\n2=A      [Up]\n");
    SimLink link;
    const auto o = runCli(link, args, path("KeyCodeDef.bin"));
    QVERIFY2(o.code == cli::kOk, qPrintable(o.err));
    QCOMPARE(o.out, said);
    QVERIFY(o.err.isEmpty());
    // Quiet: the same change, nothing said.
    const auto q = runCli(link, QStringList{"--quiet"} + args, path("KeyCodeDef.bin"));
    QCOMPARE(q.code, cli::kOk);
    QCOMPARE(q.out, QString());
}

void TestCliRun::json_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected"); // the object, compact
    QTest::newRow("list") << QStringList{"list"}
                          << R"({"keyboards":[{"command":"sim:0:cmd","event":"sim:0:evt","index":0,"product":"R5"}]})";
    QTest::newRow("info") << QStringList{"info"} << R"({"firmware":"1A.0F","keyboard_mode":"gaming","layout_mode":1})";
    QTest::newRow("profile") << QStringList{"profile"} << R"({"profile":5,"profiles":10})";
}

void TestCliRun::json()
{
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    SimLink link;
    link.kb->setFirmwareVersion(0x1A0F);
    link.kb->setCurrentProfile(4);
    link.kb->setKeyboardOptions({1, 0, 0});
    link.kb->setModeByte(0x02); // layout mode 1
    const auto o = runCli(link, QStringList{"--json"} + args);
    QCOMPARE(o.code, cli::kOk);
    QVERIFY2(o.out.endsWith('\n') && o.out.count('\n') == 1, qPrintable(o.out));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(o.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError && doc.isObject(), qPrintable(o.out));
    QCOMPARE(doc.object(), QJsonDocument::fromJson(expected.toUtf8()).object());
}

void TestCliRun::macroSlotsCountFromOne()
{
    writeText(path("KeyCodeDef.bin"), kKeyCodes);
    writeText(path("m.mc"), "[config]\ntotal=1\n[macro]\n0=B    [Down]\n");
    SimLink link;
    const std::array<uint8_t, 128> second = link.kb->macroSlot(1);
    QCOMPARE(runCli(link, {"macro", path("m.mc"), "1"}, path("KeyCodeDef.bin")).code, cli::kOk);
    // Slot 1 is the first slot, the one "Macro. 001" plays.
    QCOMPARE(int(link.kb->macroSlot(0)[2]), 5);
    QCOMPARE(link.kb->macroSlot(1), second);
    QCOMPARE(MacroLibrary(data.filePath("macro")).loadConfig("Macro. 001"), (QVariantList{0, 1}));
    // An old script's slot 0 is told how slots count now, and nothing is sent.
    link.kb->clearReports();
    const auto o = runCli(link, {"macro", path("m.mc"), "0"}, path("KeyCodeDef.bin"));
    QCOMPARE(o.code, cli::kOutOfRange);
    QVERIFY2(o.err.contains("count from 1"), qPrintable(o.err));
    QVERIFY(link.kb->reports().empty());
}

void TestCliRun::macroWithoutActionsIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no lines") << QByteArray("[config]\ntotal=0\n");
    QTest::newRow("unknown key") << QByteArray("[config]\ntotal=1\n[macro]\n0=Q    [Down]\n");
    QTest::newRow("unknown command") << QByteArray("[config]\ntotal=1\n[macro]\n0=A   [Press]\n");
    QTest::newRow("zero delay and a short line") << QByteArray("[config]\ntotal=2\n[macro]\n0=0   [Delay]\n1=A\n");
}

void TestCliRun::macroWithoutActionsIsRefused()
{
    QFETCH(QByteArray, content);
    writeText(path("KeyCodeDef.bin"), kKeyCodes);
    writeText(path("empty.mc"), content);
    const QByteArray bound = "[config]\ndid=0\nindex=2\nrepeat=1\ntotal=1\n\n[macro]\n0=B    [Down]\n";
    writeText(data.filePath("macro/Three.bin"), bound);
    SimLink link;
    const std::array<uint8_t, 128> before = link.kb->macroSlot(2);
    link.kb->clearReports();
    const auto o = runCli(link, {"macro", path("empty.mc"), "3"}, path("KeyCodeDef.bin"));
    QCOMPARE(o.code, cli::kBadFile);
    QVERIFY2(o.err.contains(path("empty.mc")), qPrintable(o.err));
    QVERIFY(link.kb->reports().empty());
    QCOMPARE(link.kb->macroSlot(2), before);
    QCOMPARE(readText(data.filePath("macro/Three.bin")), bound);
}

QTEST_GUILESS_MAIN(TestCliRun)
#include "tst_cli_run.moc"
