// The command line of r5ctl: every command and the error class of bad input, the lighting
// names against the window's language file, and the help and manual page naming them.
#include "cli/cli_args.h"
#include "cli/lighting_names.h"
#include "store/languages.h"

#include <QtTest>

namespace {

using Record = std::array<std::optional<int>, 7>;
constexpr std::nullopt_t keep = std::nullopt;

QString readSource(const char *relative)
{
    QFile f(QStringLiteral(R5_SOURCE_DIR "/") + QLatin1String(relative));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

using cli::Command;

class TestCliArgs : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void lightingValuesInOrder();
    void lightingByName_data();
    void lightingByName();
    void effectNamesAreTheWindows();
    void helpNamesEveryCommand();
    void commandHelp_data();
    void commandHelp();
    void manualNamesEveryName();
};

void TestCliArgs::parses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("simulate");
    const int ok = cli::kOk, usage = cli::kUsage, range = cli::kOutOfRange;
    QTest::newRow("nothing") << QStringList{} << usage << -1 << false;
    QTest::newRow("help") << QStringList{"--help"} << ok << int(Command::Help) << false;
    QTest::newRow("help after a command") << QStringList{"list", "-h"} << ok << int(Command::Help) << false;
    QTest::newRow("list") << QStringList{"list"} << ok << int(Command::List) << false;
    QTest::newRow("list simulated") << QStringList{"--simulate", "list"} << ok << int(Command::List) << true;
    QTest::newRow("option after command") << QStringList{"info", "--simulate"} << ok << int(Command::Info) << true;
    QTest::newRow("list with extra") << QStringList{"list", "x"} << usage << -1 << false;
    QTest::newRow("unknown option") << QStringList{"--force", "list"} << usage << -1 << false;
    QTest::newRow("unknown command") << QStringList{"flash"} << usage << -1 << false;
    QTest::newRow("show profile") << QStringList{"profile"} << ok << int(Command::ShowProfile) << false;
    QTest::newRow("profile 1") << QStringList{"profile", "1"} << ok << int(Command::SetProfile) << false;
    QTest::newRow("profile 10") << QStringList{"profile", "10"} << ok << int(Command::SetProfile) << false;
    QTest::newRow("profile 0") << QStringList{"profile", "0"} << range << -1 << false;
    QTest::newRow("profile 11") << QStringList{"profile", "11"} << range << -1 << false;
    QTest::newRow("profile text") << QStringList{"profile", "two"} << usage << -1 << false;
    QTest::newRow("profile abc") << QStringList{"profile", "abc"} << usage << -1 << false;
    QTest::newRow("profile huge") << QStringList{"profile", "99999999999999999999"} << range << -1 << false;
    QTest::newRow("profile two values") << QStringList{"profile", "1", "2"} << usage << -1 << false;
    QTest::newRow("apply") << QStringList{"apply", "a.pf"} << ok << int(Command::Apply) << false;
    QTest::newRow("apply no file") << QStringList{"apply"} << usage << -1 << false;
    QTest::newRow("apply empty name") << QStringList{"apply", ""} << usage << -1 << false;
    QTest::newRow("file named like an option") << QStringList{"export", "--", "-x.pf"} << ok << int(Command::Export)
                                               << false;
    QTest::newRow("lighting") << QStringList{"lighting", "0", "63", "3", "0", "7", "224", "124"} << ok
                              << int(Command::Lighting) << false;
    QTest::newRow("lighting user picture") << QStringList{"lighting", "55", "0", "0", "1", "0", "3", "0"} << ok
                                           << int(Command::Lighting) << false;
    QTest::newRow("lighting 256") << QStringList{"lighting", "256", "63", "3", "0", "7", "0", "0"} << usage << -1
                                  << false;
    QTest::newRow("lighting negative") << QStringList{"lighting", "0", "-1", "3", "0", "7", "0", "0"} << usage << -1
                                       << false;
    // Values the keyboard does not know, field by field.
    QTest::newRow("lighting effect 99") << QStringList{"lighting", "99", "63", "3", "0", "7", "0", "0"} << usage << -1
                                        << false;
    QTest::newRow("lighting effect 12") << QStringList{"lighting", "12", "63", "3", "0", "7", "0", "0"} << usage << -1
                                        << false;
    QTest::newRow("lighting effect 56") << QStringList{"lighting", "56", "63", "3", "0", "7", "0", "0"} << usage << -1
                                        << false;
    QTest::newRow("lighting brightness 64") << QStringList{"lighting", "0", "64", "3", "0", "7", "0", "0"} << usage
                                            << -1 << false;
    QTest::newRow("lighting speed 8") << QStringList{"lighting", "0", "63", "8", "0", "7", "0", "0"} << usage << -1
                                      << false;
    QTest::newRow("lighting direction 2") << QStringList{"lighting", "0", "63", "3", "2", "7", "0", "0"} << usage << -1
                                          << false;
    QTest::newRow("lighting colour 8") << QStringList{"lighting", "0", "63", "3", "0", "8", "0", "0"} << usage << -1
                                       << false;
    QTest::newRow("lighting bl1 256") << QStringList{"lighting", "0", "63", "3", "0", "7", "0", "256"} << usage << -1
                                      << false;
    QTest::newRow("lighting text value") << QStringList{"lighting", "0", "x", "3", "0", "7", "0", "0"} << usage << -1
                                         << false;
    QTest::newRow("lighting unknown name") << QStringList{"lighting", "disco"} << usage << -1 << false;
    QTest::newRow("lighting no effect") << QStringList{"lighting"} << usage << -1 << false;
    QTest::newRow("lighting two words") << QStringList{"lighting", "wave", "neon"} << usage << -1 << false;
    QTest::newRow("lighting speed 0") << QStringList{"lighting", "wave", "--speed", "0"} << usage << -1 << false;
    QTest::newRow("lighting speed 8 step") << QStringList{"lighting", "wave", "--speed=8"} << usage << -1 << false;
    QTest::newRow("lighting brightness 8") << QStringList{"lighting", "wave", "--brightness", "8"} << usage << -1
                                           << false;
    QTest::newRow("lighting direction up") << QStringList{"lighting", "wave", "--direction", "up"} << usage << -1
                                           << false;
    QTest::newRow("lighting colour orange") << QStringList{"lighting", "wave", "--colour", "orange"} << usage << -1
                                            << false;
    QTest::newRow("lighting option twice") << QStringList{"lighting", "wave", "--speed", "3", "--speed", "4"} << usage
                                           << -1 << false;
    QTest::newRow("lighting option without value") << QStringList{"lighting", "wave", "--speed"} << usage << -1
                                                   << false;
    QTest::newRow("lighting options with the record")
        << QStringList{"lighting", "0", "63", "3", "0", "7", "0", "0", "--speed", "3"} << usage << -1 << false;
    QTest::newRow("lighting option on another command") << QStringList{"profile", "--speed", "3"} << usage << -1
                                                        << false;
    QTest::newRow("lighting six values") << QStringList{"lighting", "0", "1", "3", "0", "7", "0"} << usage << -1
                                         << false;
    QTest::newRow("macro") << QStringList{"macro", "m.mc", "1"} << ok << int(Command::Macro) << false;
    // The slot's range is the hardware definition's: the command checks it (and tells an
    // old script's slot 0 that slots count from 1), not the parser.
    QTest::newRow("macro slot 0") << QStringList{"macro", "m.mc", "0"} << ok << int(Command::Macro) << false;
    QTest::newRow("macro slot 255") << QStringList{"macro", "m.mc", "255"} << ok << int(Command::Macro) << false;
    QTest::newRow("macro slot 256") << QStringList{"macro", "m.mc", "256"} << ok << int(Command::Macro) << false;
    QTest::newRow("macro slot text") << QStringList{"macro", "m.mc", "one"} << usage << -1 << false;
    // Options that contradict each other or do not belong to the command.
    QTest::newRow("both keyboards") << QStringList{"--simulate", "--simulate-shared", "info"} << usage << -1 << false;
    QTest::newRow("json list") << QStringList{"--json", "list"} << ok << int(Command::List) << false;
    QTest::newRow("json info") << QStringList{"info", "--json"} << ok << int(Command::Info) << false;
    QTest::newRow("json profile") << QStringList{"--json", "profile"} << ok << int(Command::ShowProfile) << false;
    QTest::newRow("json profile N") << QStringList{"--json", "profile", "3"} << usage << -1 << false;
    QTest::newRow("json lighting") << QStringList{"--json", "lighting", "wave"} << usage << -1 << false;
    QTest::newRow("quiet profile N") << QStringList{"-q", "profile", "3"} << ok << int(Command::SetProfile) << false;
    QTest::newRow("version") << QStringList{"--version"} << ok << int(Command::Version) << false;
    QTest::newRow("help command") << QStringList{"help", "lighting"} << ok << int(Command::Help) << false;
    QTest::newRow("help unknown command") << QStringList{"help", "flash"} << usage << -1 << false;
    QTest::newRow("help two commands") << QStringList{"help", "list", "info"} << usage << -1 << false;
    QTest::newRow("unknown command --help") << QStringList{"flash", "--help"} << usage << -1 << false;
    QTest::newRow("macro no slot") << QStringList{"macro", "m.mc"} << usage << -1 << false;
}

void TestCliArgs::parses()
{
    QFETCH(QStringList, args);
    QFETCH(int, error);
    QFETCH(int, command);
    QFETCH(bool, simulate);
    args.prepend("r5ctl");
    const cli::Request r = cli::parseArguments(args);
    QCOMPARE(int(r.error), error);
    if (error != cli::kOk) {
        QVERIFY(!r.message.isEmpty());
        return;
    }
    QCOMPARE(int(r.command), command);
    QCOMPARE(r.simulate, simulate);
}

void TestCliArgs::lightingValuesInOrder()
{
    const cli::Request r = cli::parseArguments({"r5ctl", "lighting", "1", "2", "3", "1", "5", "3", "7"});
    QCOMPARE(r.lighting, (Record{1, 2, 3, 1, 5, 3, 7}));
    const cli::Request p = cli::parseArguments({"r5ctl", "profile", "7"});
    QCOMPARE(p.profile, 7);
    const cli::Request m = cli::parseArguments({"r5ctl", "macro", "x.mc", "16"});
    QCOMPARE(m.slot, 16);
    // A colour name waits for the keyboard's palette; a number is the place itself.
    const cli::Request named = cli::parseArguments({"r5ctl", "lighting", "wave", "--colour", "Yellow"});
    QCOMPARE(named.colourName, QStringLiteral("yellow"));
    QVERIFY(!named.lighting[4]);
    const cli::Request place = cli::parseArguments({"r5ctl", "lighting", "wave", "--colour", "2"});
    QVERIFY(place.colourName.isEmpty());
    QCOMPARE(place.lighting[4], 2);
    QCOMPARE(m.file, QStringLiteral("x.mc"));
}

void TestCliArgs::lightingByName_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Record>("record");
    // The sliders: speed step s is the keyboard's 8 - s, brightness step s is 9 s.
    QTest::newRow("the issue's example")
        << QStringList{"wave", "--speed", "3", "--brightness", "4", "--direction", "left", "--colour", "yellow"}
        << Record{2, 36, 5, 1, keep, keep, keep}; // the palette's place of yellow: the keyboard's to tell
    QTest::newRow("name alone") << QStringList{"static"} << Record{0, keep, keep, keep, keep, keep, keep};
    QTest::newRow("any case, blanks") << QStringList{"Induction Brighten"} << Record{6, keep, keep, keep, keep, keep, keep};
    QTest::newRow("hyphens") << QStringList{"marquee-circle", "--direction=right"}
                             << Record{10, keep, keep, 0, keep, keep, keep};
    QTest::newRow("underscores, upper case") << QStringList{"MARQUEE_COLORFUL", "--color", "LOOP"}
                                             << Record{8, keep, keep, keep, 7, keep, keep};
    QTest::newRow("user picture") << QStringList{"user-define-3"} << Record{0x35, keep, keep, keep, keep, keep, keep};
    QTest::newRow("effect number") << QStringList{"11", "--speed", "7"} << Record{11, keep, 1, keep, keep, keep, keep};
    QTest::newRow("slowest, darkest") << QStringList{"neon", "--speed", "1", "--brightness", "0"}
                                      << Record{7, 0, 7, keep, keep, keep, keep};
    QTest::newRow("brightest") << QStringList{"breathing", "--brightness", "7"}
                               << Record{1, 63, keep, keep, keep, keep, keep};
    QTest::newRow("numbers for the names") << QStringList{"ripple", "--colour", "6", "--direction", "1"}
                                           << Record{5, keep, keep, 1, 6, keep, keep};
    QTest::newRow("options before the command") << QStringList{"--speed", "2", "lighting", "raining"}
                                                << Record{9, keep, 6, keep, keep, keep, keep};
}

void TestCliArgs::lightingByName()
{
    QFETCH(QStringList, args);
    QFETCH(Record, record);
    if (!args.contains("lighting"))
        args.prepend("lighting");
    args.prepend("r5ctl");
    const cli::Request r = cli::parseArguments(args);
    QVERIFY2(r.error == cli::kOk, qPrintable(r.message));
    QCOMPARE(r.command, Command::Lighting);
    QCOMPARE(r.lighting, record);
}

void TestCliArgs::effectNamesAreTheWindows()
{
    // The names r5ctl takes are the English window's, string for string.
    const store::LanguageStrings english = store::readLanguage(QStringLiteral(R5_SOURCE_DIR "/modules/i18n/lang_031000.ini"));
    QVERIFY(english.table.size() > 24);
    for (const cli::EffectName &e : cli::kEffects)
        QCOMPARE(QString::fromLatin1(e.name), english.table.value(e.stringIndex));
    QCOMPARE(QString::fromLatin1(cli::kLoopName).toUpper(), english.table.value(2)); // LOOP
    // Every effect of the record's two ranges, and nothing else.
    for (int type = 0; type < 256; ++type)
        QCOMPARE(cli::effectOf(type) != nullptr, type <= 0x0B || (type >= 0x33 && type <= 0x37));
}

void TestCliArgs::helpNamesEveryCommand()
{
    const QString help = cli::helpText();
    for (const char *word : {"list", "info", "profile N", "apply FILE", "lighting", "macro FILE SLOT",
                             "export FILE", "--simulate", "--json", "--quiet", "help [COMMAND]"})
        QVERIFY2(help.contains(QLatin1String(word)), word);
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7})
        QVERIFY(help.contains(QStringLiteral("  %1  ").arg(code)));
    for (const QStringList &names : {cli::effectNames(), cli::colourNames(), cli::directionNames()})
        for (const QString &name : names)
            QVERIFY2(help.contains(name), qPrintable(name));
}

void TestCliArgs::commandHelp_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("words"); // what its help must tell
    QTest::newRow("list") << "list" << QStringList{"Usage: r5ctl [OPTIONS] list", "--json", "\"keyboards\"",
                                                   "\"index\"", "\"product\"", "\"command\"", "\"event\""};
    QTest::newRow("info") << "info" << QStringList{"Usage: r5ctl [OPTIONS] info", "\"firmware\"", "\"layout_mode\"",
                                                   "\"keyboard_mode\""};
    QTest::newRow("profile") << "profile" << QStringList{"profile N", "\"profile\"", "\"profiles\"", "P03"};
    QTest::newRow("lighting") << "lighting"
                              << QStringList{"--speed", "--brightness", "--direction", "--colour", "induction-darken",
                                             "user-define-5", "magenta", "left", "BL0", "exit status 2"};
    QTest::newRow("macro") << "macro" << QStringList{"macro FILE SLOT", "count from 1", "Macro. 001"};
    QTest::newRow("apply") << "apply" << QStringList{"apply FILE"};
    QTest::newRow("export") << "export" << QStringList{"export FILE"};
    QTest::newRow("autoswitch") << "autoswitch" << QStringList{"autoswitch.conf"};
}

void TestCliArgs::commandHelp()
{
    QFETCH(QString, command);
    QFETCH(QStringList, words);
    const QString text = cli::commandHelpText(command);
    for (const QString &w : words)
        QVERIFY2(text.contains(w), qPrintable(w + " missing in:\n" + text));
    // The two ways of asking give that text.
    for (const QStringList &args : {QStringList{"r5ctl", "help", command}, QStringList{"r5ctl", command, "--help"}}) {
        const cli::Request r = cli::parseArguments(args);
        QCOMPARE(r.error, cli::kOk);
        QCOMPARE(r.command, Command::Help);
        QCOMPARE(r.helpTopic, command);
    }
    QVERIFY(cli::commandHelpText("flash").isEmpty());
}

void TestCliArgs::manualNamesEveryName()
{
    // The manual page lists what the help lists.
    const QString man = readSource("docs/r5ctl.1").remove(QLatin1Char('\\'));
    QVERIFY(!man.isEmpty());
    for (const QStringList &names : {cli::effectNames(), cli::colourNames(), cli::directionNames(), cli::commandNames()})
        for (const QString &name : names)
            QVERIFY2(man.contains(name), qPrintable(name));
    for (const char *word : {"--json", "--quiet", "--speed", "--brightness", "--direction", "--colour", "--version",
                             "layout_mode", "keyboard_mode", "keyboards", "profiles", "counted from 1"})
        QVERIFY2(man.contains(QLatin1String(word)), word);
}

QTEST_GUILESS_MAIN(TestCliArgs)
#include "tst_cli_args.moc"
