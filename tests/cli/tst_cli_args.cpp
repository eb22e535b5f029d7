// The command line of r5ctl: every command and the error class of bad input.
#include "cli/cli_args.h"

#include <QtTest>

using cli::Command;

class TestCliArgs : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void lightingValuesInOrder();
    void helpNamesEveryCommand();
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
    QTest::newRow("profile text") << QStringList{"profile", "two"} << range << -1 << false;
    QTest::newRow("profile huge") << QStringList{"profile", "99999999999999999999"} << range << -1 << false;
    QTest::newRow("profile two values") << QStringList{"profile", "1", "2"} << usage << -1 << false;
    QTest::newRow("apply") << QStringList{"apply", "a.pf"} << ok << int(Command::Apply) << false;
    QTest::newRow("apply no file") << QStringList{"apply"} << usage << -1 << false;
    QTest::newRow("apply empty name") << QStringList{"apply", ""} << usage << -1 << false;
    QTest::newRow("file named like an option") << QStringList{"export", "--", "-x.pf"} << ok << int(Command::Export)
                                               << false;
    QTest::newRow("lighting") << QStringList{"lighting", "0", "63", "3", "0", "7", "0", "255"} << ok
                              << int(Command::Lighting) << false;
    QTest::newRow("lighting 256") << QStringList{"lighting", "0", "63", "3", "0", "7", "0", "256"} << range << -1
                                  << false;
    QTest::newRow("lighting negative") << QStringList{"lighting", "0", "-1", "3", "0", "7", "0", "0"} << range << -1
                                       << false;
    QTest::newRow("lighting six values") << QStringList{"lighting", "0", "1", "3", "0", "7", "0"} << usage << -1
                                         << false;
    QTest::newRow("macro") << QStringList{"macro", "m.mc", "0"} << ok << int(Command::Macro) << false;
    QTest::newRow("macro slot 255") << QStringList{"macro", "m.mc", "255"} << range << -1 << false;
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
    const cli::Request r = cli::parseArguments({"r5ctl", "lighting", "1", "2", "3", "4", "5", "6", "7"});
    QCOMPARE(r.lighting, (std::array<int, 7>{1, 2, 3, 4, 5, 6, 7}));
    const cli::Request p = cli::parseArguments({"r5ctl", "profile", "7"});
    QCOMPARE(p.profile, 7);
    const cli::Request m = cli::parseArguments({"r5ctl", "macro", "x.mc", "16"});
    QCOMPARE(m.slot, 16);
    QCOMPARE(m.file, QStringLiteral("x.mc"));
}

void TestCliArgs::helpNamesEveryCommand()
{
    const QString help = cli::helpText();
    for (const char *word : {"list", "info", "profile N", "apply FILE", "lighting", "macro FILE SLOT",
                             "export FILE", "--simulate"})
        QVERIFY2(help.contains(QLatin1String(word)), word);
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7})
        QVERIFY(help.contains(QStringLiteral("  %1  ").arg(code)));
}

QTEST_GUILESS_MAIN(TestCliArgs)
#include "tst_cli_args.moc"
