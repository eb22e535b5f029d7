// The installed-style r5ctl binary, run from a copy of the installation: exit codes as a
// script sees them, export writing no file but the one given, the settings it sends
// recorded in the data folder as the window records them, two scripts at once on one
// keyboard and one data folder losing nothing, the keyboard free for others while a
// command waits for the data folder, every command ending on a keyboard that hangs, and a
// switch the other programs cannot be told of, and data files that are no regular files.
#include "tests/support/special_files.h"

#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>

namespace {

QStringList allFiles(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

// A profile file holding one user picture, every value v.
QByteArray picture(int n, int v)
{
    QByteArray text = "[userPicture]\n" + QByteArray::number(n) + "=";
    for (int i = 0; i < 512; ++i)
        text += QByteArray::number(v) + (i < 511 ? ", " : "\n");
    return text;
}

} // namespace

class TestCliProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exitCodes_data();
    void exitCodes();
    void colourNameIsWhereThePaletteHasIt();
    void macroSlotRangeIsTheDefinitions_data();
    void macroSlotRangeIsTheDefinitions();
    void outputs_data();
    void outputs();
    void exportWritesOnlyTheFileGiven();
    void settingsSentAreRecorded();
    void twoScriptsAtOnceLoseNothing();
    void keyboardFreeWhileRecording();
    void hungKeyboardEndsEveryCommand_data();
    void hungKeyboardEndsEveryCommand();
    void switchOthersCannotBeToldOf_data();
    void switchOthersCannotBeToldOf();
    void specialFilesEndAtOnce_data();
    void specialFilesEndAtOnce();

private:
    using EnvEdit = std::function<void(QProcessEnvironment &)>;
    QProcess *start(const QStringList &args, const EnvEdit &edit = {});
    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr, int waitMs = 60000,
            const EnvEdit &edit = {});
    // Tells the shared simulated keyboard something (started first when none runs).
    QByteArray ctl(const QStringList &words);
    QString profile(int n) const { return install.filePath(QStringLiteral("modules/setting/p%1.bin").arg(n)); }
    QTemporaryDir work, home, install;
};

void TestCliProcess::initTestCase()
{
    // A copy of the installation of its own: what r5ctl records stays here.
    const QString built = QFileInfo(QStringLiteral(R5CTL_PATH)).absolutePath();
    for (const char *program : {"r5ctl", "r5sim"})
        QVERIFY(QFile::copy(built + '/' + program, install.filePath(program)));
    QVERIFY(copyTree(built + "/modules", install.filePath("modules")));
    QVERIFY(QDir().mkpath(home.filePath("run")));
    QFile::setPermissions(home.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestCliProcess::cleanupTestCase()
{
    // The shared keyboard a test started.
    run({"--simulate-shared", "list"});
    QProcess::execute(install.filePath("r5sim"), {"--folder", home.filePath("run/r5config/simulated-keyboard"), "ctl", "quit"});
}

QProcess *TestCliProcess::start(const QStringList &args, const EnvEdit &edit)
{
    auto *p = new QProcess(this);
    p->setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    if (edit)
        edit(env);
    p->setProcessEnvironment(env);
    p->start(install.filePath("r5ctl"), args);
    return p;
}

int TestCliProcess::run(const QStringList &args, QString *out, QString *err, int waitMs, const EnvEdit &edit)
{
    std::unique_ptr<QProcess> p(start(args, edit));
    if (!p->waitForFinished(waitMs))
        return -1;
    if (out)
        *out = QString::fromUtf8(p->readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(p->readAllStandardError());
    return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
}

void TestCliProcess::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"flash"} << 2;
    QTest::newRow("simulated info") << QStringList{"--simulate", "info"} << 0;
    QTest::newRow("simulated profile switch") << QStringList{"--simulate", "profile", "10"} << 0;
    QTest::newRow("profile out of range") << QStringList{"--simulate", "profile", "11"} << 6;
    QTest::newRow("unreadable file") << QStringList{"--simulate", "apply", "missing.pf"} << 5;
    QTest::newRow("macro slot of the definition") << QStringList{"--simulate", "macro", "missing.mc", "17"} << 6;
    QTest::newRow("macro slot 0, counted from 1") << QStringList{"--simulate", "macro", "missing.mc", "0"} << 6;
    QTest::newRow("version") << QStringList{"--version"} << 0;
    QTest::newRow("help of a command") << QStringList{"help", "lighting"} << 0;
    QTest::newRow("command --help") << QStringList{"macro", "--help"} << 0;
    QTest::newRow("help of no command") << QStringList{"help", "flash"} << 2;
    QTest::newRow("profile abc") << QStringList{"--simulate", "profile", "abc"} << 2;
    QTest::newRow("unknown effect") << QStringList{"--simulate", "lighting", "99", "63", "3", "0", "7", "0", "0"} << 2;
    QTest::newRow("effect by name") << QStringList{"--simulate", "lighting", "Wave", "--speed", "3"} << 0;
    QTest::newRow("both keyboards") << QStringList{"--simulate", "--simulate-shared", "info"} << 2;
    QTest::newRow("json where none is") << QStringList{"--simulate", "--json", "profile", "2"} << 2;
    QTest::newRow("autoswitch takes no argument") << QStringList{"autoswitch", "x"} << 2;
}

void TestCliProcess::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QString out, err;
    QCOMPARE(run(args, &out, &err), code);
    if (code != 0)
        QVERIFY2(err.startsWith("r5ctl: "), qPrintable(err));
}

void TestCliProcess::colourNameIsWhereThePaletteHasIt()
{
    // The shared keyboard's palette has blue in the third place and yellow in the fourth:
    // yellow is what the keyboard shows, and what the line says.
    QString out, err;
    QCOMPARE(run({"--simulate-shared", "lighting", "static", "--colour", "yellow"}, &out, &err), 0);
    QCOMPARE(out, "lighting: static, speed 5, brightness 7, direction right, colour 3 (yellow, #FCFC00)\n");
    const QTemporaryDir elsewhere;
    const QString dump = elsewhere.filePath("colour.txt");
    ctl({"dump", dump});
    const QByteArray state = readAll(dump);
    const qsizetype at = state.indexOf("\nledType=");
    QVERIFY(at >= 0);
    const QList<QByteArray> led = state.mid(at + 9, state.indexOf('\n', at + 1) - at - 9).split(',');
    QCOMPARE(led.size(), 7);
    QCOMPARE(led.at(4), QByteArray("3"));
}

void TestCliProcess::macroSlotRangeIsTheDefinitions_data()
{
    QTest::addColumn<QString>("slot");
    QTest::newRow("0, as earlier scripts count") << "0";
    QTest::newRow("one past the definition") << "17";
    QTest::newRow("the slot byte's last") << "255";
    QTest::newRow("past the slot byte") << "256";
    QTest::newRow("negative") << "-3";
    QTest::newRow("past every number") << "99999999999999999999";
}

void TestCliProcess::macroSlotRangeIsTheDefinitions()
{
    // Every refusal names the one range the installation's hardware definition has, as
    // the command's help does.
    QFETCH(QString, slot);
    QString out, err;
    QCOMPARE(run({"--simulate", "macro", "missing.mc", "--", slot}, &out, &err), 6);
    QVERIFY2(err.startsWith("r5ctl: the macro slot must be from 1 to 16, not " + slot + " "), qPrintable(err));
    QCOMPARE(run({"help", "macro"}, &out, &err), 0);
    QVERIFY2(out.contains("1 to 16 here"), qPrintable(out));
}

void TestCliProcess::outputs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("pattern"); // the whole standard output
    QTest::newRow("version") << QStringList{"--version"} << R"re(r5ctl \d+\.\d+(\.\d+)?\n)re";
    QTest::newRow("version before a command") << QStringList{"--version", "info"} << R"re(r5ctl \d+\.\d+(\.\d+)?\n)re";
    QTest::newRow("help of a command") << QStringList{"help", "lighting"}
                                       << R"re(Usage: r5ctl \[OPTIONS\] lighting EFFECT .*--speed.*)re";
    QTest::newRow("command --help") << QStringList{"profile", "-h"} << R"re(Usage: r5ctl \[OPTIONS\] profile\n.*)re";
    QTest::newRow("json info") << QStringList{"--simulate", "--json", "info"}
                               << R"re(\{"firmware":"[0-9A-F]{2}\.[0-9A-F]{2}","keyboard_mode":"(standard|gaming)","layout_mode":\d\}\n)re";
    QTest::newRow("a change, said") << QStringList{"--simulate", "profile", "4"} << "profile: P04 is now current\n";
    QTest::newRow("a change, quiet") << QStringList{"--simulate", "-q", "profile", "4"} << "";
}

void TestCliProcess::outputs()
{
    QFETCH(QStringList, args);
    QFETCH(QString, pattern);
    QString out, err;
    QCOMPARE(run(args, &out, &err), 0);
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(re.match(out).hasMatch(), qPrintable(out));
    QVERIFY2(err.isEmpty(), qPrintable(err));
}

void TestCliProcess::exportWritesOnlyTheFileGiven()
{
    const QStringList before = allFiles(install.path());
    const QByteArray p1 = readAll(profile(1));
    QCOMPARE(run({"--simulate", "export", "state.pf"}), 0);
    QCOMPARE(run({"--simulate", "export", "no/such/dir/x.pf"}), 7);
    QCOMPARE(allFiles(work.path()), QStringList{"state.pf"});
    QCOMPARE(allFiles(install.path()), before);
    QCOMPARE(readAll(profile(1)), p1);
    QCOMPARE(allFiles(home.filePath("data")), QStringList());
}

void TestCliProcess::settingsSentAreRecorded()
{
    QCOMPARE(run({"--simulate", "lighting", "1", "2", "3", "0", "5", "6", "7"}), 0);
    QCOMPARE(QSettings(profile(1), QSettings::IniFormat).value("color/ledType").toStringList(),
             (QStringList{"1", "2", "3", "0", "5", "6", "7"}));
    // By name: what the name leaves out is the keyboard's.
    QCOMPARE(run({"--simulate", "lighting", "spotlight", "--brightness", "2"}), 0);
    QCOMPARE(QSettings(profile(1), QSettings::IniFormat).value("color/ledType").toStringList(),
             (QStringList{"11", "18", "3", "0", "0", "0", "0"}));
    // Nowhere else: not in the user's home (this copy keeps its own data).
    QCOMPARE(allFiles(home.filePath("data")), QStringList());
}

void TestCliProcess::twoScriptsAtOnceLoseNothing()
{
    // Two scripts apply a picture each to the same profile of one keyboard, 15 times over,
    // at the same time; the shared simulated keyboard is started by the first of them.
    for (int round = 1; round <= 15; ++round) {
        for (int n : {0, 1}) {
            QFile f(work.filePath(QStringLiteral("%1.pf").arg(n)));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(picture(n, round));
        }
        QProcess *first = start({"--simulate-shared", "apply", work.filePath("0.pf")});
        QProcess *second = start({"--simulate-shared", "apply", work.filePath("1.pf")});
        for (QProcess *p : {first, second}) {
            QVERIFY(p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            delete p;
        }
    }
    // Both pictures of the last round are recorded.
    const QSettings recorded(profile(1), QSettings::IniFormat);
    QCOMPARE(recorded.value("userPicture/0").toStringList().value(511), QStringLiteral("15"));
    QCOMPARE(recorded.value("userPicture/1").toStringList().value(511), QStringLiteral("15"));
    QProcess ctl;
    ctl.start(install.filePath("r5sim"), {"--folder", home.filePath("run/r5config/simulated-keyboard"), "ctl", "stats"});
    QVERIFY(ctl.waitForFinished(10000));
    QVERIFY2(ctl.readAllStandardOutput().contains("interrupted=0\n"), "data phases were cut into");
}

QByteArray TestCliProcess::ctl(const QStringList &words)
{
    run({"--simulate-shared", "list"});
    QProcess p;
    p.start(install.filePath("r5sim"), QStringList{"--folder", home.filePath("run/r5config/simulated-keyboard"), "ctl"} + words);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

void TestCliProcess::keyboardFreeWhileRecording()
{
    // Another program edits the data folder (the test holds its lock) while a command
    // sends lighting: once the keyboard has it, the command only waits to record it, and
    // the keyboard is free for every other program meanwhile.
    const QString folder = install.filePath("modules/setting");
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QCOMPARE(::flock(fd, LOCK_EX), 0);
    ctl({"profile", "1"});
    std::unique_ptr<QProcess> sender(start({"--simulate-shared", "lighting", "4", "9", "5", "0", "3", "0", "0"}));
    const QString dump = work.filePath("keyboard.txt");
    QTRY_VERIFY_WITH_TIMEOUT((ctl({"dump", dump}), readAll(dump).contains("\nledType=4,9,5,0,3,0,0\n")), 8000);
    QString err;
    const int reader = run({"--simulate-shared", "profile"}, nullptr, &err);
    ::close(fd);
    QVERIFY(sender->waitForFinished(60000));
    QCOMPARE(reader, 0);
    QVERIFY(err.isEmpty());
    QCOMPARE(sender->exitCode(), 0);
    QCOMPARE(QSettings(profile(1), QSettings::IniFormat).value("color/ledType").toStringList(),
             (QStringList{"4", "9", "5", "0", "3", "0", "0"}));
}

void TestCliProcess::hungKeyboardEndsEveryCommand_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("profile N") << QStringList{"profile", "4"};
    QTest::newRow("profile") << QStringList{"profile"};
    QTest::newRow("info") << QStringList{"info"};
    QTest::newRow("lighting") << QStringList{"lighting", "1", "2", "3", "0", "5", "6", "7"};
    QTest::newRow("lighting by name") << QStringList{"lighting", "wave"};
    QTest::newRow("export") << QStringList{"export", "hung.pf"};
}

void TestCliProcess::hungKeyboardEndsEveryCommand()
{
    // Every feature-report transfer of the keyboard hangs until released: each command
    // still ends, with status 4. The bound only keeps a hang from stalling the suite.
    QFETCH(QStringList, args);
    ctl({"hang", "until"});
    QString err;
    const int code = run(QStringList{"--simulate-shared"} + args, nullptr, &err, 45000);
    ctl({"hang", "off"});
    QVERIFY2(code != -1, "the command did not end");
    QCOMPARE(code, 4);
    QVERIFY2(err.contains("not answering"), qPrintable(err));
}

void TestCliProcess::switchOthersCannotBeToldOf_data()
{
    QTest::addColumn<QString>("taken"); // how another user took the fallback runtime folder
    QTest::newRow("a file in its place") << "file";
    QTest::newRow("a link in its place") << "link";
    QTest::newRow("a folder of another user") << "owner";
}

void TestCliProcess::switchOthersCannotBeToldOf()
{
    // Without XDG_RUNTIME_DIR the notices go to a private folder in the temporary folder;
    // when someone else has that name, the switch is made but nobody hears of it.
    QFETCH(QString, taken);
    QTemporaryDir temp;
    const QString fallback = temp.filePath(QStringLiteral("r5config-runtime-%1").arg(::geteuid()));
    if (taken == "file") {
        QFile f(fallback);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (taken == "link") {
        QVERIFY(QDir().mkpath(temp.filePath("elsewhere")));
        QVERIFY(QFile::link(temp.filePath("elsewhere"), fallback));
    } else {
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QVERIFY(QDir().mkpath(fallback));
        QCOMPARE(::chown(QFile::encodeName(fallback).constData(), 65534, 65534), 0);
    }
    QString out, err;
    const int code = run({"--simulate", "profile", "3"}, &out, &err, 60000, [&temp](QProcessEnvironment &env) {
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", temp.path());
    });
    QCOMPARE(code, 7);
    QCOMPARE(out, QStringLiteral("profile: P03 is now current\n"));
    QVERIFY2(err.startsWith("r5ctl: the keyboard switched, but the other programs cannot be told: " + fallback),
             qPrintable(err));
}

void TestCliProcess::specialFilesEndAtOnce_data()
{
    QTest::addColumn<QString>("file");   // settings, profile (of the data folder), apply, macro (given)
    QTest::addColumn<QString>("kind");   // see specialfiles::SpecialFile
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");   // on standard error, after the path; "" for nothing
    for (const QString &kind : {QStringLiteral("fifo"), QStringLiteral("devzero"), QStringLiteral("folder"),
                                QStringLiteral("socket")}) {
        const QString reason = QStringLiteral("not a regular file (%1)").arg(specialfiles::kindName(kind));
        // The settings give only the keyboards' names: r5ctl goes on without them.
        QTest::newRow(qPrintable("settings, " + kind)) << "settings" << kind << 0 << reason;
        // The profile a switch records into is replaced by a regular file; a folder or a
        // link out of the folder is left alone, and the record is said to have failed.
        const bool replaced = kind == QLatin1String("fifo") || kind == QLatin1String("socket");
        QTest::newRow(qPrintable("profile, " + kind))
            << "profile" << kind << (replaced ? 0 : 7)
            << (replaced ? QString() : kind == QLatin1String("folder") ? reason : QStringLiteral("outside its folder"));
        QTest::newRow(qPrintable("apply, " + kind)) << "apply" << kind << 5 << reason;
        QTest::newRow(qPrintable("macro, " + kind)) << "macro" << kind << 5 << reason;
    }
}

void TestCliProcess::specialFilesEndAtOnce()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QString, said);
    const QString settings = install.filePath("modules/setting/apConfig.bin");
    const QByteArray settingsBefore = readAll(settings);
    const QByteArray profileBefore = readAll(profile(2));
    QString path;
    QStringList args{"--simulate"};
    if (file == "settings") {
        path = settings;
        args << "info";
    } else if (file == "profile") {
        path = profile(2);
        args << "profile" << "2";
    } else if (file == "apply") {
        path = work.filePath("odd.pf");
        args << "apply" << path;
    } else {
        path = work.filePath("odd.mc");
        args << "macro" << path << "1";
    }
    bool replaced = false;
    int got = 0;
    QString out, err;
    {
        const specialfiles::SpecialFile special(path, kind);
        QVERIFY(special.ok());
        // A command held by a named pipe is ended here: it fails instead of hanging.
        got = run(args, &out, &err, 20000);
        replaced = QFileInfo(path).isFile() && !QFileInfo(path).isSymLink();
    }
    // The installation's files back as they were.
    QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? QDir().rmdir(path) : QFile::remove(path);
    if (file == "settings" || file == "profile") {
        QFile f(file == "settings" ? settings : profile(2));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file == "settings" ? settingsBefore : profileBefore) > 0);
    }
    QVERIFY2(got != -1, "r5ctl did not finish within 20 s");
    QCOMPARE(got, code);
    if (said.isEmpty())
        QVERIFY2(err.isEmpty(), qPrintable(err));
    else
        QVERIFY2(err.startsWith("r5ctl: ") && err.contains(said) && err.contains(QFileInfo(path).fileName()),
                 qPrintable(err));
    if (file == "profile")
        QCOMPARE(replaced, code == 0);
}

QTEST_GUILESS_MAIN(TestCliProcess)
#include "tst_cli_process.moc"
