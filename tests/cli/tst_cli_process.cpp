// The installed-style r5ctl binary: exit codes as a script sees them, and no file written
// but the one it was given.
#include <QDirIterator>
#include <QProcess>
#include <QtTest>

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

} // namespace

class TestCliProcess : public QObject {
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
    void writesOnlyTheFileGiven();

private:
    int run(const QStringList &args, QString *out = nullptr, QString *err = nullptr);
    QTemporaryDir work, home;
};

int TestCliProcess::run(const QStringList &args, QString *out, QString *err)
{
    QProcess p;
    p.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(R5CTL_PATH), args);
    if (!p.waitForFinished(60000))
        return -1;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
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
    QTest::newRow("macro slot of the definition") << QStringList{"--simulate", "macro", "missing.mc", "16"} << 6;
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

void TestCliProcess::writesOnlyTheFileGiven()
{
    QCOMPARE(run({"--simulate", "export", "state.pf"}), 0);
    QCOMPARE(run({"--simulate", "apply", "state.pf"}), 0);
    QCOMPARE(run({"--simulate", "lighting", "1", "2", "3", "4", "5", "6", "7"}), 0);
    QCOMPARE(run({"--simulate", "export", "no/such/dir/x.pf"}), 7);
    QCOMPARE(allFiles(work.path()), QStringList{"state.pf"});
    QCOMPARE(allFiles(home.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestCliProcess)
#include "tst_cli_process.moc"
