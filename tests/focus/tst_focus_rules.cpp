// The pure parts of automatic switching: choosing the window source from the session,
// reading and writing the rules file, and which profile a window asks for.
#include "focus/kwin_source.h"
#include "focus/process_name.h"
#include "focus/rules.h"
#include "focus/session.h"
#include "odd_files.h"
#include "report_cases.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace focus;

Q_DECLARE_METATYPE(focus::SourceKind)

namespace {

QString rulesText(const RuleSet &set)
{
    QStringList parts;
    for (const Rule &r : set.rules)
        parts << QStringLiteral("%1=%2@%3").arg(r.name).arg(r.profile).arg(r.line);
    return parts.join(QLatin1Char(';'));
}

// Rules without their lines: what a save must keep.
QString rulesOnly(const RuleSet &set)
{
    QStringList parts;
    for (const Rule &r : set.rules)
        parts << QStringLiteral("%1=%2").arg(r.name).arg(r.profile);
    return parts.join(QLatin1Char(';'));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class TestFocusRules : public QObject {
    Q_OBJECT
private slots:
    void chooseSource_data();
    void chooseSource();
    void parseRules_data();
    void parseRules();
    void profileFor_data();
    void profileFor();
    void executableNameFrom_data();
    void executableNameFrom();
    void executableNameOfRealProcesses();
    void rulesPath_data();
    void rulesPath();
    void renderKeepsTheUsersText_data();
    void renderKeepsTheUsersText();
    void renderedTextReadsBack();
    void parseAway_data();
    void parseAway();
    void renderAway_data();
    void renderAway();
    void writeRulesReplacesAtomically();
    void writeRulesRefusesWhatItCannotWrite_data();
    void writeRulesRefusesWhatItCannotWrite();
    void writeRulesThroughLink();
    void writeRulesOverOddFiles_data();
    void writeRulesOverOddFiles();
    void savedRulesReadBack_data();
    void savedRulesReadBack();
    void kwinReports_data();
    void kwinReports();
    void ruleFromWindowMatchesIt_data();
    void ruleFromWindowMatchesIt();
};

void TestFocusRules::chooseSource_data()
{
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("kdeVersion");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("wlr");
    QTest::addColumn<SourceKind>("kind");
    QTest::addColumn<QString>("whyHas");

    QTest::newRow("sway") << "wayland" << "wayland-1" << ":0" << "sway" << "" << true << true << SourceKind::Wlroots << "wlroots";
    QTest::newRow("Hyprland") << "wayland" << "wayland-1" << "" << "Hyprland" << "" << true << true << SourceKind::Wlroots << "wlroots";
    QTest::newRow("sway started from a tty") << "tty" << "wayland-1" << ":0" << "" << "" << true << true << SourceKind::Wlroots << "wlroots";
    QTest::newRow("wlroots with a stale KDE desktop name") << "wayland" << "wayland-1" << "" << "KDE" << "" << true << true << SourceKind::Wlroots << "wlroots";
    QTest::newRow("Plasma 5 Wayland") << "wayland" << "wayland-0" << ":1" << "KDE" << "5" << true << false << SourceKind::KWin << "KWin";
    QTest::newRow("Plasma 6 Wayland") << "wayland" << "wayland-0" << ":1" << "KDE" << "6" << true << false << SourceKind::KWin << "KWin";
    QTest::newRow("Plasma, compositor not reachable") << "wayland" << "wayland-0" << "" << "KDE" << "6" << false << false << SourceKind::KWin << "KWin";
    QTest::newRow("GNOME Wayland") << "wayland" << "wayland-0" << ":0" << "GNOME" << "" << true << false << SourceKind::Gnome << "extension";
    QTest::newRow("Ubuntu GNOME Wayland") << "wayland" << "wayland-0" << ":0" << "ubuntu:GNOME" << "" << true << false << SourceKind::Gnome << "extension";
    QTest::newRow("weston") << "wayland" << "wayland-0" << ":0" << "weston" << "" << true << false << SourceKind::None << "weston";
    QTest::newRow("unknown Wayland, no desktop name") << "wayland" << "wayland-0" << "" << "" << "" << true << false << SourceKind::None << "does not tell";
    QTest::newRow("Wayland session, compositor gone") << "wayland" << "wayland-0" << ":0" << "" << "" << false << false << SourceKind::None << "did not answer";
    QTest::newRow("Plasma X11") << "x11" << "" << ":0" << "KDE" << "5" << false << false << SourceKind::X11 << "X11";
    QTest::newRow("GNOME X11") << "x11" << "" << ":0" << "GNOME" << "" << false << false << SourceKind::X11 << "X11";
    QTest::newRow("openbox, no session type") << "" << "" << ":5" << "" << "" << false << false << SourceKind::X11 << "X11";
    QTest::newRow("X11 session with a WAYLAND_DISPLAY left over") << "x11" << "wayland-0" << ":0" << "" << "" << false << false << SourceKind::X11 << "X11";
    QTest::newRow("X11 session without DISPLAY") << "x11" << "" << "" << "" << "" << false << false << SourceKind::None << "DISPLAY";
    QTest::newRow("text console") << "tty" << "" << "" << "" << "" << false << false << SourceKind::None << "no graphical session";
}

void TestFocusRules::chooseSource()
{
    QFETCH(QString, sessionType);
    QFETCH(QString, wayland);
    QFETCH(QString, display);
    QFETCH(QString, desktop);
    QFETCH(QString, kdeVersion);
    QFETCH(bool, connected);
    QFETCH(bool, wlr);
    QFETCH(SourceKind, kind);
    QFETCH(QString, whyHas);
    SessionFacts f;
    f.sessionType = sessionType;
    f.waylandDisplay = wayland;
    f.display = display;
    f.desktops = desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    f.kdeSessionVersion = kdeVersion;
    f.waylandConnected = connected;
    f.wlrForeignToplevel = wlr;
    QString why;
    QCOMPARE(focus::chooseSource(f, &why), kind);
    QVERIFY2(why.contains(whyHas, Qt::CaseInsensitive), qPrintable(why));
}

void TestFocusRules::parseRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("rules");     // name=profile@line;...
    QTest::addColumn<int>("defaultProfile"); // 0 = keep
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("empty") << QByteArray() << "" << 0 << QStringList();
    QTest::newRow("rules, comments, blank lines")
        << QByteArray("# my games\n\nsteam_app_570 = 3\n  firefox=1   # browser\n\t\ngame.exe = 10\n")
        << "steam_app_570=3@3;firefox=1@4;game.exe=10@6" << 0 << QStringList();
    QTest::newRow("default keep") << QByteArray("default = keep\nA = 2\n") << "A=2@2" << 0 << QStringList();
    QTest::newRow("default 3") << QByteArray("A = 2\nDefault = 3\n") << "A=2@1" << 3 << QStringList();
    QTest::newRow("CRLF and a byte order mark")
        << QByteArray("\xEF\xBB\xBF# c\r\nA = 2\r\ndefault = 5\r\n") << "A=2@2" << 5 << QStringList();
    QTest::newRow("no line break at the end") << QByteArray("A = 2") << "A=2@1" << 0 << QStringList();
    QTest::newRow("profiles out of range and not numbers")
        << QByteArray("a = 0\nb = 11\nc = x\nd = 4\ne = -1\nf = 3.0\ng =\n")
        << "d=4@4" << 0
        << QStringList{"line 1: profile \"0\" for a is not one from 1 to 10",
                       "line 2: profile \"11\" for b is not one from 1 to 10",
                       "line 3: profile \"x\" for c is not one from 1 to 10",
                       "line 5: profile \"-1\" for e is not one from 1 to 10",
                       "line 6: profile \"3.0\" for f is not one from 1 to 10",
                       "line 7: profile \"\" for g is not one from 1 to 10"};
    QTest::newRow("lines that are no rules")
        << QByteArray("just a name\n= 3\nB = 6\n")
        << "B=6@3" << 0
        << QStringList{"line 1: expected NAME = PROFILE, found \"just a name\"",
                       "line 2: no application name before \"=\""};
    QTest::newRow("bad default")
        << QByteArray("default = 12\ndefault = never\nA = 1\n") << "A=1@3" << 0
        << QStringList{"line 1: default must be a profile from 1 to 10 or keep, found \"12\"",
                       "line 2: default must be a profile from 1 to 10 or keep, found \"never\""};
    QTest::newRow("duplicates: the first applies")
        << QByteArray("Steam = 2\ndefault = 4\nsteam = 3\ndefault = keep\n") << "Steam=2@1" << 4
        << QStringList{"line 3: a second rule for steam (the one at line 1 applies)",
                       "line 4: a second default line (the one at line 2 applies)"};
    QTest::newRow("names with spaces and leading zeros")
        << QByteArray("Google Chrome = 07\n") << "Google Chrome=7@1" << 0 << QStringList();
}

void TestFocusRules::parseRules()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, rules);
    QFETCH(int, defaultProfile);
    QFETCH(QStringList, problems);
    const RuleSet set = focus::parseRules(text);
    QCOMPARE(rulesText(set), rules);
    QCOMPARE(set.defaultProfile.value_or(0), defaultProfile);
    QCOMPARE(set.problems, problems);
}

void TestFocusRules::profileFor_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QString>("wmClass");
    QTest::addColumn<QString>("exe");
    QTest::addColumn<int>("profile"); // 0 = leave the keyboard as it is

    const QByteArray rules = "AppOne = 4\nfirefox = 3\norg.kde.konsole = 5\ngame.exe = 7\nr5config = 9\ndefault = 2\n";
    const QByteArray keep = "AppOne = 4\n";
    QTest::newRow("class") << rules << "" << "xterm" << "AppOne" << "xterm" << 4;
    QTest::newRow("instance, other case") << rules << "" << "FIREFOX" << "Navigator" << "" << 3;
    QTest::newRow("app id") << rules << "org.kde.konsole" << "konsole" << "konsole" << "" << 5;
    QTest::newRow("exe") << rules << "" << "" << "" << "Game.EXE" << 7;
    QTest::newRow("Wine window's class is the exe") << rules << "" << "game.exe" << "game.exe" << "" << 7;
    QTest::newRow("first rule in the file wins") << rules << "" << "firefox" << "AppOne" << "" << 4;
    QTest::newRow("no match: default") << rules << "foot" << "" << "" << "foot" << 2;
    QTest::newRow("part of a name is no match") << rules << "" << "App" << "AppOneX" << "" << 2;
    QTest::newRow("no match, keep") << keep << "" << "xterm" << "XTerm" << "xterm" << 0;
    QTest::newRow("configurator by app id, despite a rule and a default") << rules << "r5config" << "" << "" << "" << 0;
    QTest::newRow("configurator by its Wayland app id") << rules << "org.r5config.r5config" << "" << "" << "" << 0;
    QTest::newRow("another app under the same domain is not the configurator")
        << rules << "org.r5config.other" << "" << "" << "" << 2;
    QTest::newRow("configurator by class") << rules << "" << "r5config" << "R5Config" << "" << 0;
    QTest::newRow("configurator by exe") << rules << "" << "" << "" << "r5config" << 0;
    QTest::newRow("nameless window: default") << rules << "" << "" << "" << "" << 2;
    // A rule's name is read without the blanks around it; so is the window's.
    QTest::newRow("class with blanks around") << rules << "" << "" << " AppOne\t" << "" << 4;
    QTest::newRow("app id with a line break after") << rules << "org.kde.konsole\n" << "" << "" << "" << 5;
    QTest::newRow("instance and exe with blanks") << rules << "" << "  firefox" << "" << " game.exe " << 3;
    QTest::newRow("blank class is no name") << QByteArray("default = 6\n") << "" << "" << " " << "" << 6;
    QTest::newRow("blanks inside still count") << rules << "" << "" << "App One" << "" << 2;
    QTest::newRow("configurator with blanks") << rules << "" << "" << "r5config " << "" << 0;
}

void TestFocusRules::profileFor()
{
    QFETCH(QByteArray, rules);
    QFETCH(QString, appId);
    QFETCH(QString, instance);
    QFETCH(QString, wmClass);
    QFETCH(QString, exe);
    QFETCH(int, profile);
    WindowInfo w;
    w.appId = appId;
    w.instance = instance;
    w.wmClass = wmClass;
    w.exe = exe;
    w.title = QStringLiteral("AppOne"); // titles are never matched
    QCOMPARE(focus::profileFor(focus::parseRules(rules), w).value_or(0), profile);
}

void TestFocusRules::executableNameFrom_data()
{
    QTest::addColumn<QString>("exePath");
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QString>("name");
    QTest::newRow("ordinary program") << "/usr/bin/xterm" << QStringList{"xterm", "-class", "A"} << "xterm";
    QTest::newRow("Wine program: its Windows path as argv[0]")
        << "/usr/lib/wine/wine64-preloader" << QStringList{"C:\\Games\\Witcher\\Witcher3.exe"} << "Witcher3.exe";
    QTest::newRow("wine game.exe") << "/usr/lib/wine/wine64" << QStringList{"wine", "/home/u/Setup.EXE", "/S"} << "Setup.EXE";
    QTest::newRow("Proton's preloader")
        << "/home/u/.steam/proton/files/bin/wine64-preloader"
        << QStringList{"/home/u/.steam/proton/files/bin/wine64", "Z:\\home\\u\\game\\bin\\game.exe", "-dx12"} << "game.exe";
    QTest::newRow("an .exe argument of another program") << "/usr/bin/7z" << QStringList{"7z", "x", "setup.exe"} << "7z";
    QTest::newRow("updated while running") << "/usr/bin/foot (deleted)" << QStringList{"foot"} << "foot";
    QTest::newRow("exe not readable") << "" << QStringList{"/opt/app/bin/app", "--x"} << "app";
    QTest::newRow("just \".exe\"") << "/usr/bin/tool" << QStringList{".exe"} << "tool";
}

void TestFocusRules::executableNameFrom()
{
    QFETCH(QString, exePath);
    QFETCH(QStringList, argv);
    QFETCH(QString, name);
    QCOMPARE(focus::executableNameFrom(exePath, argv), name);
}

void TestFocusRules::executableNameOfRealProcesses()
{
    // A process that looks like a Wine program to /proc (argv[0] a Windows path), and an
    // ordinary one.
    QProcess wine, plain;
    wine.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exec -a 'C:\\Games\\Real Game.exe' sleep 30")});
    plain.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(wine.waitForStarted() && plain.waitForStarted());
    QTRY_COMPARE(focus::executableName(wine.processId()), QStringLiteral("Real Game.exe"));
    QCOMPARE(focus::executableName(plain.processId()), QStringLiteral("sleep"));
    wine.kill();
    plain.kill();
    wine.waitForFinished();
    plain.waitForFinished();
    QCOMPARE(focus::executableName(plain.processId()), QString()); // gone
    QCOMPARE(focus::executableName(0), QString());
}

void TestFocusRules::rulesPath_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("path");
    QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/tmp/cfg") << "/tmp/cfg/r5config/autoswitch.conf";
    QTest::newRow("unset") << QByteArray() << "/home/tester/.config/r5config/autoswitch.conf";
    QTest::newRow("relative: ignored") << QByteArray("cfg") << "/home/tester/.config/r5config/autoswitch.conf";
}

void TestFocusRules::rulesPath()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QString, path);
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", "/home/tester");
    if (configHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);
    const QString got = focus::rulesPath();
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(got, path);
}

void TestFocusRules::renderKeepsTheUsersText_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QString>("rules"); // name=profile;... then the default after '|' (empty = keep)
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("value changed in place, comments and blank lines kept")
        << QByteArray("# games\n\nsteam = 3   # the store\nfirefox = 1\n")
        << "steam=5;firefox=1|"
        << QByteArray("# games\n\nsteam = 5   # the store\nfirefox = 1\n");
    QTest::newRow("removed, added, default set")
        << QByteArray("# c\nsteam = 3\nfirefox = 1\n")
        << "firefox=1;game.exe=7|2"
        << QByteArray("# c\nfirefox = 1\ngame.exe = 7\ndefault = 2\n");
    QTest::newRow("default changed in place, then to keep")
        << QByteArray("default = 2 # fallback\nA = 1\n") << "A=1|"
        << QByteArray("default = keep # fallback\nA = 1\n");
    QTest::newRow("a bad line stays for the user; a name with no valid line is new and goes last")
        << QByteArray("nonsense\nA = 11\nB = x\n") << "A=4|"
        << QByteArray("nonsense\nA = 11\nB = x\nA = 4\n");
    QTest::newRow("a rule is written where it is read, after a broken line of its name")
        << QByteArray("A = x\nB = 1\nA = 2\n") << "A=3;B=1|"
        << QByteArray("A = x\nB = 1\nA = 3\n");
    QTest::newRow("duplicates collapse to one line; a removed name loses all its lines")
        << QByteArray("A = 1\nB = 2\na = 3\nb = 4\n") << "A=6|"
        << QByteArray("A = 6\n");
    QTest::newRow("CRLF and byte order mark kept")
        << QByteArray("\xEF\xBB\xBF# c\r\nA = 1\r\n") << "A=2;B=3|"
        << QByteArray("\xEF\xBB\xBF# c\r\nA = 2\r\nB = 3\r\n");
    QTest::newRow("no line break at the end")
        << QByteArray("A = 1") << "A=1;B=2|" << QByteArray("A = 1\nB = 2\n");
    QTest::newRow("CRLF without a line break at the end")
        << QByteArray("A = 1\r\nB = 2") << "A=1;B=2;C=3|" << QByteArray("A = 1\r\nB = 2\r\nC = 3\r\n");
    QTest::newRow("each line keeps its own ending; new lines take the first one's")
        << QByteArray("# c\nA = 1\r\nx\n") << "A=2;B=3|" << QByteArray("# c\nA = 2\r\nx\nB = 3\n");
    QTest::newRow("carriage returns before a line's end are no line ending")
        << QByteArray("A = 1\nx\r\r") << "A=1|" << QByteArray("A = 1\nx\n");
}

void TestFocusRules::renderKeepsTheUsersText()
{
    QFETCH(QByteArray, existing);
    QFETCH(QString, rules);
    QFETCH(QByteArray, expected);
    RuleSet set;
    const QStringList halves = rules.split(QLatin1Char('|'));
    for (const QString &r : halves.at(0).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        set.rules << Rule{r.section(QLatin1Char('='), 0, 0), r.section(QLatin1Char('='), 1).toInt(), 0};
    if (!halves.at(1).isEmpty())
        set.defaultProfile = halves.at(1).toInt();
    QCOMPARE(focus::renderRules(existing, set), expected);
}

void TestFocusRules::renderedTextReadsBack()
{
    RuleSet set;
    set.rules << Rule{QStringLiteral("Google Chrome"), 2, 0} << Rule{QStringLiteral("game.exe"), 10, 0};
    set.defaultProfile = 1;
    const QByteArray text = focus::renderRules(QByteArray(), set);
    QVERIFY(text.startsWith("# ")); // a new file explains itself
    const RuleSet back = focus::parseRules(text);
    QCOMPARE(rulesText(back), QStringLiteral("Google Chrome=2@5;game.exe=10@6"));
    QCOMPARE(back.defaultProfile, std::optional<int>(1));
    QVERIFY(back.problems.isEmpty());
}

void TestFocusRules::parseAway_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("away");        // 0 = off
    QTest::addColumn<qint64>("awayAfter"); // ms, 0 = idle does not count
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("none") << QByteArray("A = 1\n") << 0 << qint64(0) << "A=1@1" << QStringList();
    QTest::newRow("profile and minutes, any case, comments")
        << QByteArray("Away = 10 # dark\nAWAY-AFTER = 5\nA = 1\n") << 10 << qint64(300000) << "A=1@3" << QStringList();
    QTest::newRow("fractions of a minute") << QByteArray("away = 3\naway-after = 0.5\n") << 3 << qint64(30000) << ""
                                           << QStringList();
    QTest::newRow("to the millisecond") << QByteArray("away-after = 0.0005\n") << 0 << qint64(30) << "" << QStringList();
    QTest::newRow("off") << QByteArray("away = off\naway-after = OFF\n") << 0 << qint64(0) << "" << QStringList();
    QTest::newRow("a day at most") << QByteArray("away-after = 1440\n") << 0 << qint64(86400000) << "" << QStringList();
    QTest::newRow("bad values: reported with their lines, the rest applies")
        << QByteArray("away = 11\naway = x\naway-after = -1\naway-after = five\naway-after = 0\naway-after = 1441\n"
                      "away-after = 1e3\naway-after = 1,5\naway-after = .5\naway-after = 0.000001\nA = 2\naway = 4\n"
                      "away-after = 2\n")
        << 4 << qint64(120000) << "A=2@11"
        << QStringList{"line 1: away must be a profile from 1 to 10 or off, found \"11\"",
                       "line 2: away must be a profile from 1 to 10 or off, found \"x\"",
                       "line 3: away-after must be a number of minutes above 0 and up to 1440 or off, found \"-1\"",
                       "line 4: away-after must be a number of minutes above 0 and up to 1440 or off, found \"five\"",
                       "line 5: away-after must be a number of minutes above 0 and up to 1440 or off, found \"0\"",
                       "line 6: away-after must be a number of minutes above 0 and up to 1440 or off, found \"1441\"",
                       "line 7: away-after must be a number of minutes above 0 and up to 1440 or off, found \"1e3\"",
                       "line 8: away-after must be a number of minutes above 0 and up to 1440 or off, found \"1,5\"",
                       "line 9: away-after must be a number of minutes above 0 and up to 1440 or off, found \".5\"",
                       "line 10: away-after must be a number of minutes above 0 and up to 1440 or off, found \"0.000001\""};
    QTest::newRow("second lines: the first applies")
        << QByteArray("away = 2\naway-after = 1\naway = 3\naway-after = 2\n") << 2 << qint64(60000) << ""
        << QStringList{"line 3: a second away line (the one at line 1 applies)",
                       "line 4: a second away-after line (the one at line 2 applies)"};
}

void TestFocusRules::parseAway()
{
    QFETCH(QByteArray, text);
    QFETCH(int, away);
    QFETCH(qint64, awayAfter);
    QFETCH(QString, rules);
    QFETCH(QStringList, problems);
    const RuleSet set = focus::parseRules(text);
    QCOMPARE(set.awayProfile.value_or(0), away);
    QCOMPARE(set.awayAfterMs.value_or(0), awayAfter);
    QCOMPARE(rulesText(set), rules); // neither key is taken for an application's rule
    QCOMPARE(set.problems, problems);
}

void TestFocusRules::renderAway_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<int>("away");        // 0 = off
    QTest::addColumn<qint64>("awayAfter"); // ms, 0 = off
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("added after the rules")
        << QByteArray("A = 1\n") << 10 << qint64(300000) << QByteArray("A = 1\naway = 10\naway-after = 5\n");
    QTest::newRow("changed in place, comments and endings kept")
        << QByteArray("away = 3 # dark\r\nA = 1\r\naway-after = 5\r\n") << 4 << qint64(90000)
        << QByteArray("away = 4 # dark\r\nA = 1\r\naway-after = 1.5\r\n");
    QTest::newRow("unchanged: kept as written")
        << QByteArray("AWAY =  03\naway-after = 0.50\n") << 3 << qint64(30000)
        << QByteArray("AWAY =  03\naway-after = 0.50\n");
    QTest::newRow("turned off where they stand")
        << QByteArray("away = 3\naway-after = 2 # idle\n") << 0 << qint64(0)
        << QByteArray("away = off\naway-after = off # idle\n");
    QTest::newRow("off and nothing there: nothing added") << QByteArray("A = 1\n") << 0 << qint64(0) << QByteArray("A = 1\n");
    QTest::newRow("a bad first line takes the value, the later lines go")
        << QByteArray("away = 11\naway = 2\naway-after = x\naway-after = 3\n") << 2 << qint64(180000)
        << QByteArray("away = 2\naway-after = 3\n");
}

void TestFocusRules::renderAway()
{
    QFETCH(QByteArray, existing);
    QFETCH(int, away);
    QFETCH(qint64, awayAfter);
    QFETCH(QByteArray, expected);
    RuleSet set = focus::parseRules(existing);
    set.awayProfile = away ? std::optional<int>(away) : std::nullopt;
    set.awayAfterMs = awayAfter ? std::optional<qint64>(awayAfter) : std::nullopt;
    QVERIFY(focus::rulesProblem(set).isEmpty());
    const QByteArray text = focus::renderRules(existing, set);
    QCOMPARE(text, expected);
    const RuleSet back = focus::parseRules(text);
    QCOMPARE(back.awayProfile, set.awayProfile);
    QCOMPARE(back.awayAfterMs, set.awayAfterMs);
    QVERIFY(back.problems.isEmpty());
}

void TestFocusRules::writeRulesReplacesAtomically()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A missing folder is made; a new file is readable by the user and others.
    const QString path = dir.filePath(QStringLiteral("r5config/autoswitch.conf"));
    RuleSet set;
    set.rules << Rule{QStringLiteral("A"), 3, 0};
    QString error;
    QVERIFY2(focus::writeRules(path, set, &error), qPrintable(error));
    QCOMPARE(focus::parseRules(readFile(path)).rules.size(), 1);
    const QFile::Permissions modeBits(0x7077); // owner, group, other (not Qt's "user" bits)
    QCOMPARE(QFile(path).permissions() & modeBits, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    // An existing file keeps its permissions and the user's comment.
    QVERIFY(writeFile(path, "# mine\nA = 3\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    set.rules.first().profile = 8;
    QVERIFY2(focus::writeRules(path, set, &error), qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("# mine\nA = 8\n"));
    QCOMPARE(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("r5config"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("autoswitch.conf")});

    // A folder that cannot be made: false, and nothing else changes.
    QVERIFY(!focus::writeRules(path + QStringLiteral("/below"), set, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), QByteArray("# mine\nA = 8\n"));
}

void TestFocusRules::writeRulesRefusesWhatItCannotWrite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("profile");
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("equals sign") << "a=b" << 1;
    QTest::newRow("hash") << "a#b" << 1;
    QTest::newRow("line break") << "a\nb = 3" << 1;
    QTest::newRow("spaces around") << " a" << 1;
    QTest::newRow("carriage return inside") << "a\rb" << 1;
    QTest::newRow("U+FEFF first, which the next read takes for a byte order mark") << QString(QChar(0xFEFF)) + "a" << 1;
    QTest::newRow("half a surrogate pair, which UTF-8 cannot hold") << QString(QChar(0xD800)) + "a" << 1;
    QTest::newRow("default") << "Default" << 1;
    QTest::newRow("away") << "AWAY" << 1;
    QTest::newRow("away-after") << "away-after" << 1;
    QTest::newRow("profile 0") << "a" << 0;
    QTest::newRow("profile 11") << "a" << 11;
}

void TestFocusRules::writeRulesRefusesWhatItCannotWrite()
{
    QFETCH(QString, name);
    QFETCH(int, profile);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(path, "B = 2\n"));
    RuleSet set;
    set.rules << Rule{name, profile, 0};
    QString error;
    QVERIFY(!focus::writeRules(path, set, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), QByteArray("B = 2\n"));

    RuleSet twice; // the same name twice, in another case
    twice.rules << Rule{QStringLiteral("x"), 1, 0} << Rule{QStringLiteral("X"), 2, 0};
    QVERIFY(!focus::writeRules(path, twice, &error));
    QCOMPARE(readFile(path), QByteArray("B = 2\n"));
}

void TestFocusRules::writeRulesThroughLink()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("dotfiles/autoswitch.conf"));
    const QString link = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("dotfiles"))));
    QVERIFY(writeFile(real, "A = 1\n"));
    QVERIFY(QFile::link(real, link));
    RuleSet set;
    set.rules << Rule{QStringLiteral("A"), 2, 0};
    QString error;
    QVERIFY2(focus::writeRules(link, set, &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(real), QByteArray("A = 2\n"));
}

namespace {

// What stands at path, to tell whether a refused save left it alone.
QString describeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("link to ") + info.symLinkTarget();
    if (info.isDir())
        return QStringLiteral("folder");
    if (!info.exists())
        return QStringLiteral("nothing");
    if (!info.isFile())
        return QStringLiteral("special file");
    return QStringLiteral("file of %1 bytes").arg(info.size());
}

} // namespace

void TestFocusRules::writeRulesOverOddFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saved");
    // A link to nothing is replaced by the new file; nothing is made where it pointed.
    QTest::newRow("link to nothing") << "dangling" << true;
    // The rest are refused and left as they are.
    QTest::newRow("link to a file outside the folder") << "outside" << false;
    QTest::newRow("FIFO without a writer") << "fifo" << false;
    QTest::newRow("link to a FIFO beside it") << "fifo-link" << false;
    QTest::newRow("link to /dev/zero") << "devzero" << false;
    QTest::newRow("2 MB file, which a save would cut to its rules") << "large" << false;
    QTest::newRow("folder") << "folder" << false;
}

void TestFocusRules::writeRulesOverOddFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const oddfiles::OddFile odd(dir.path(), kind);
    QVERIFY(odd.ok());
    const QString before = describeEntry(odd.path());
    const QByteArray outsideBefore = readFile(odd.outside());
    RuleSet set;
    set.rules << Rule{QStringLiteral("AppOne"), 7, 0};
    QString error;
    bool ok = false;
    {
        oddfiles::FifoGuard guard(odd.fifo());
        ok = focus::writeRules(odd.path(), set, &error);
        QVERIFY2(!guard.finish(), "the save waited for a writer of the FIFO");
    }
    QCOMPARE(ok, saved);
    // Whatever the link pointed at is as it was (for a link to nothing: still nothing).
    QCOMPARE(readFile(odd.outside()), outsideBefore);
    if (saved) {
        QCOMPARE(describeEntry(odd.path()), QStringLiteral("file of %1 bytes").arg(QFileInfo(odd.path()).size()));
        QCOMPARE(rulesOnly(focus::parseRules(readFile(odd.path()))), QStringLiteral("AppOne=7"));
    } else {
        QVERIFY2(error.contains(odd.path()) && error.endsWith(QLatin1String("; not replaced")), qPrintable(error));
        QCOMPARE(describeEntry(odd.path()), before);
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("config"))).entryList(QStringList{QStringLiteral(".autoswitch.conf.*")},
                                                                     QDir::Files | QDir::Hidden | QDir::System),
             QStringList());
}

void TestFocusRules::savedRulesReadBack_data()
{
    QTest::addColumn<QByteArray>("text");        // the file as the user left it
    QTest::addColumn<QString>("read");           // what is read from it: name=profile;...
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QString>("added");          // a rule the AUTO page adds (name=profile), or ""
    QTest::addColumn<QByteArray>("saved");       // the file after the save, where it matters

    const QByteArray any;
    QTest::newRow("carriage return inside a name")
        << QByteArray("a\rb = 3\nc = 4\n") << "c=4"
        << QStringList{"line 1: an application name cannot hold a carriage return"} << "d=5"
        << QByteArray("a\rb = 3\nc = 4\nd = 5\n");
    QTest::newRow("carriage returns around a name are blanks")
        << QByteArray("\ra\r = 2\r\n") << "a=2" << QStringList() << "" << QByteArray("a = 2\r\n");
    QTest::newRow("U+FEFF after blanks, before a name")
        << QByteArray("  \xEF\xBB\xBF" "foo = 3\nbar = 4\n") << "bar=4"
        << QStringList{"line 1: an application name cannot start with U+FEFF (a byte order mark)"} << ""
        << QByteArray("  \xEF\xBB\xBF" "foo = 3\nbar = 4\n");
    QTest::newRow("U+FEFF at a line's start is no part of the name")
        << QByteArray("a = 1\n\xEF\xBB\xBF" "foo = 3\n") << "a=1;foo=3" << QStringList() << "" << any;
    QTest::newRow("third U+FEFF at the file's start")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "foo = 3\n") << ""
        << QStringList{"line 1: an application name cannot start with U+FEFF (a byte order mark)"} << "foo=2" << any;
    QTest::newRow("U+FEFF inside and after a name")
        << QByteArray("a\xEF\xBB\xBF" "b\xEF\xBB\xBF = 2\n")
        << QString::fromUtf8("a\xEF\xBB\xBF" "b\xEF\xBB\xBF=2") << QStringList() << "" << any;
    QTest::newRow("bytes that are no UTF-8") << QByteArray("a\xFF = 2\n")
        << QString::fromUtf8("a\xEF\xBF\xBD=2") << QStringList() << "" << any;
    QTest::newRow("broken line before the rule that applies, another rule between")
        << QByteArray("A = x\nB = 3\nA = 2\n") << "B=3;A=2"
        << QStringList{"line 1: profile \"x\" for A is not one from 1 to 10"} << "C=5"
        << QByteArray("A = x\nB = 3\nA = 2\nC = 5\n");
    QTest::newRow("new rule for a name with only a broken line")
        << QByteArray("A = 11\nB = 3\n") << "B=3"
        << QStringList{"line 1: profile \"11\" for A is not one from 1 to 10"} << "A=4"
        << QByteArray("A = 11\nB = 3\nA = 4\n");
    QTest::newRow("duplicates, also by case folding")
        << QByteArray("A = 1\nB = 2\na = 3\n\xC5\xBF = 4\ns = 5\n") << QString::fromUtf8("A=1;B=2;\xC5\xBF=4")
        << QStringList{"line 3: a second rule for a (the one at line 1 applies)",
                       "line 5: a second rule for s (the one at line 4 applies)"}
        << "" << QByteArray("A = 1\nB = 2\n\xC5\xBF = 4\n");
    QTest::newRow("broken default before the one that applies")
        << QByteArray("default = x\ndefault = 3\nA = 1\n") << "A=1"
        << QStringList{"line 1: default must be a profile from 1 to 10 or keep, found \"x\""} << "" << any;
    QTest::newRow("two carriage returns at the end, no line break")
        << QByteArray("a = 1\nx\r\r") << "a=1"
        << QStringList{"line 2: expected NAME = PROFILE, found \"x\""} << "b=2" << QByteArray("a = 1\nx\nb = 2\n");
    QTest::newRow("CRLF file with a bare carriage return in a comment")
        << QByteArray("a = 1 # x\ry\r\n# z\r\r\n") << "a=1" << QStringList() << "b=2"
        << QByteArray("a = 1 # x\ry\r\n# z\r\nb = 2\r\n");
    QTest::newRow("mixed line endings")
        << QByteArray("a = 1\r\nb = 2\n") << "a=1;b=2" << QStringList() << "c=3"
        << QByteArray("a = 1\r\nb = 2\nc = 3\r\n");
}

// Read, saved the way the AUTO page saves (with a rule added), read again: the same rules
// in the same order, so the same rule wins for every window; a second save changes nothing.
void TestFocusRules::savedRulesReadBack()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, read);
    QFETCH(QStringList, problems);
    QFETCH(QString, added);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(path, text));

    const RuleSet first = focus::parseRules(readFile(path));
    QCOMPARE(rulesOnly(first), read);
    QCOMPARE(first.problems, problems);
    RuleSet wanted = first;
    if (!added.isEmpty())
        wanted.rules << Rule{added.section(QLatin1Char('='), 0, 0), added.section(QLatin1Char('='), 1).toInt(), 0};
    QString error;
    QVERIFY2(focus::writeRules(path, wanted, &error), qPrintable(error));
    const QByteArray once = readFile(path);
    if (!saved.isEmpty())
        QCOMPARE(once, saved);
    const RuleSet back = focus::parseRules(once);
    QCOMPARE(rulesOnly(back), rulesOnly(wanted));
    QCOMPARE(back.defaultProfile, wanted.defaultProfile);

    // Windows named by any two of the rules: the first of them in the file wins, before and after.
    for (const Rule &a : wanted.rules) {
        for (const Rule &b : wanted.rules) {
            WindowInfo w;
            w.instance = a.name;
            w.wmClass = b.name;
            const Rule *before = focus::matchingRule(wanted, w);
            const Rule *after = focus::matchingRule(back, w);
            QVERIFY(before && after);
            QCOMPARE(after->name, before->name);
        }
    }

    QVERIFY2(focus::writeRules(path, back, &error), qPrintable(error));
    QCOMPARE(readFile(path), once);
}

void TestFocusRules::kwinReports_data()
{
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QString>("wmClass");
    QTest::addColumn<qint64>("wantPid");
    QTest::addColumn<QString>("wantClass");
    for (const ReportCase &c : reportCases())
        QTest::newRow(c.what) << c.pid << c.wmClass << c.wantPid << c.wantClass;
}

// What the KWin script reports, as its D-Bus receiver hands it over.
void TestFocusRules::kwinReports()
{
    QFETCH(QString, pid);
    QFETCH(QString, wmClass);
    QFETCH(qint64, wantPid);
    QFETCH(QString, wantClass);
    focus::KWinSource source;
    source.reportWindows(QStringLiteral(R"([{"id":"1","resourceClass":"%1","resourceName":"%1","desktopFileName":"%1","caption":"t","pid":%2}])")
                             .arg(wmClass, pid));
    const QList<WindowInfo> windows = source.openWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first().pid, wantPid);
    QCOMPARE(windows.first().wmClass, wantClass);
    QCOMPARE(windows.first().instance, wantClass);
    QCOMPARE(windows.first().appId, wantClass);
}

void TestFocusRules::ruleFromWindowMatchesIt_data()
{
    QTest::addColumn<QString>("appId");
    QTest::addColumn<QString>("wmClass");
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("name"); // what the AUTO page offers; "" = nothing

    QTest::newRow("class with blanks around") << "" << "  Game Launcher\t" << "" << "Game Launcher";
    QTest::newRow("blank app id: the class") << " " << "steam" << "" << "steam";
    QTest::newRow("app id with a carriage return: the class") << "a\rb" << "steam" << "" << "steam";
    QTest::newRow("class with U+FEFF first: the exe") << "" << QString(QChar(0xFEFF)) + "x" << "x.exe" << "x.exe";
    QTest::newRow("class \"default\": the exe") << "" << "Default" << "tool" << "tool";
    QTest::newRow("nothing a rule can hold") << "" << "a=b" << "#" << "";
}

// A rule made the way the AUTO page makes one, saved and read again, matches its window.
void TestFocusRules::ruleFromWindowMatchesIt()
{
    QFETCH(QString, appId);
    QFETCH(QString, wmClass);
    QFETCH(QString, exe);
    QFETCH(QString, name);
    WindowInfo w;
    w.appId = appId;
    w.wmClass = wmClass;
    w.instance = wmClass;
    w.exe = exe;
    QCOMPARE(focus::ruleNameFor(w), name);
    if (name.isEmpty())
        return;
    RuleSet set;
    set.rules << Rule{name, 6, 0};
    QVERIFY(focus::rulesProblem(set).isEmpty());
    QCOMPARE(focus::profileFor(focus::parseRules(focus::renderRules(QByteArray(), set)), w).value_or(0), 6);
}

QTEST_GUILESS_MAIN(TestFocusRules)
#include "tst_focus_rules.moc"
