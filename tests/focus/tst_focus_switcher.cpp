// The switcher core: which windows lead to a switch, what it logs, and the rules file read
// again while it runs (written in place, renamed over, deleted and made again).
#include "focus/auto_switcher.h"
#include "odd_files.h"
#include "switcher_fixtures.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace focus;
using namespace switchertest;

class TestFocusSwitcher : public QObject {
    Q_OBJECT
private slots:
    void switchesOnlyWhenTheProfileDiffers();
    void logsSwitchesAndProblems();
    void failedSwitchIsLogged_data();
    void failedSwitchIsLogged();
    void busyKeyboardIsTriedAgain();
    void focusChangeEndsTheRetries();
    void rulesFollowTheFile();
    void rulesFileInAFolderMadeLater();
    void oddRulesFileIsRefused_data();
    void oddRulesFileIsRefused();
    void withoutSourceStaysIdle();
    void sourceThatCannotStart();
    void sourceStopping();
};

void TestFocusSwitcher::switchesOnlyWhenTheProfileDiffers()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "AppOne = 4\nAppTwo = 4\ndefault = 2\n"));
    ScriptedSource source;
    RecordingTarget target;
    target.current = 4;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, rules, &stream);
    QVERIFY(switcher.start());

    source.show(xWindow(QStringLiteral("AppOne"))); // already 4
    source.show(xWindow(QStringLiteral("AppTwo"))); // also 4
    QCOMPARE(target.requests, QList<int>());
    source.show(xWindow(QStringLiteral("XTerm"))); // default
    QCOMPARE(target.requests, QList<int>{2});
    WindowInfo self;
    self.appId = QStringLiteral("r5config"); // editing a profile must not flip the keyboard
    source.show(self);
    source.show(xWindow(QStringLiteral("AppOne")));
    QCOMPARE(target.requests, (QList<int>{2, 4}));
    target.current.reset(); // the keyboard's profile not known: the rule's is sent
    source.show(xWindow(QStringLiteral("AppTwo")));
    QCOMPARE(target.requests, (QList<int>{2, 4, 4}));
}

void TestFocusSwitcher::logsSwitchesAndProblems()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "AppOne = 4\nAppTwo = 11\nbroken\n"));
    ScriptedSource source;
    RecordingTarget target;
    target.current = 1;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, rules, &stream);
    switcher.start();
    QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).contains(QLatin1String("line 2: profile \"11\"")), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).contains(QLatin1String("line 3: expected NAME = PROFILE")), qPrintable(lines.at(1)));

    log.clear();
    source.show(xWindow(QStringLiteral("AppOne")));
    source.show(xWindow(QStringLiteral("AppTwo"))); // the bad rule does not apply; keep
    source.show(xWindow(QStringLiteral("AppOne")));
    lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, QStringList{QStringLiteral("switched to P04 for class appone/AppOne (rule AppOne at line 1)")});
}

void TestFocusSwitcher::failedSwitchIsLogged_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("line");
    QTest::newRow("reason unknown") << QString() << "(default)\n";
    QTest::newRow("no keyboard") << "no keyboard found" << "(default): no keyboard found\n";
    QTest::newRow("busy") << "the keyboard is busy" << "(default): the keyboard is busy\n";
}

void TestFocusSwitcher::failedSwitchIsLogged()
{
    QFETCH(QString, reason);
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "default = 3\n"));
    ScriptedSource source;
    RecordingTarget target;
    target.accept = false;
    target.reason = reason;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, rules, &stream);
    QSignalSpy switched(&switcher, &AutoSwitcher::switched);
    switcher.start();
    source.show(xWindow(QStringLiteral("Any")));
    QCOMPARE(switched.size(), 1);
    QCOMPARE(switched.first().at(2).toBool(), false);
    QVERIFY2(log.startsWith(QLatin1String("could not switch to P03")), qPrintable(log));
    QVERIFY2(log.contains(line), qPrintable(log));
}

void TestFocusSwitcher::busyKeyboardIsTriedAgain()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "AppOne = 3\n"));
    ScriptedSource source;
    RecordingTarget target;
    target.current = 1;
    target.accept = false;
    target.busy = true;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, rules, &stream);
    switcher.start();
    source.show(xWindow(QStringLiteral("AppOne")));
    QTRY_VERIFY(target.requests.size() >= 3);
    target.accept = true;
    QTRY_COMPARE(target.current, std::optional<int>(3));
    // Said once when it failed, once when it worked.
    QCOMPARE(log.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("could not switch to P03 for class appone/AppOne (rule AppOne at line 1); "
                                         "trying again until it works or another window comes to the front"),
                          QStringLiteral("switched to P03 for class appone/AppOne (rule AppOne at line 1)")}));
    QCOMPARE(QSet<int>(target.requests.cbegin(), target.requests.cend()), QSet<int>{3});
}

void TestFocusSwitcher::focusChangeEndsTheRetries()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "AppOne = 3\nAppTwo = 5\n"));
    ScriptedSource source;
    RecordingTarget target;
    target.current = 1;
    target.accept = false;
    target.busy = true;
    AutoSwitcher switcher(&source, &target, rules, nullptr);
    switcher.start();
    source.show(xWindow(QStringLiteral("AppOne")));
    QTRY_VERIFY(target.requests.size() >= 2);
    source.show(xWindow(QStringLiteral("AppTwo")));
    const int atChange = int(target.requests.size());
    QTRY_VERIFY(target.requests.size() >= atChange + 3);
    // After the change only the new window's profile is asked for.
    const QList<int> after = target.requests.mid(atChange);
    QCOMPARE(QSet<int>(after.cbegin(), after.cend()), QSet<int>{5});
}

void TestFocusSwitcher::rulesFollowTheFile()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "AppOne = 4\n"));
    ScriptedSource source;
    RecordingTarget target;
    target.current = 1;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, rules, &stream);
    QSignalSpy reloaded(&switcher, &AutoSwitcher::rulesReloaded);
    switcher.start();
    source.show(xWindow(QStringLiteral("AppOne")));
    QCOMPARE(target.requests, QList<int>{4});

    // Written in place: the window in front gets the new profile at once.
    QVERIFY(writeFile(rules, "AppOne = 6\n"));
    QTRY_COMPARE(target.requests, (QList<int>{4, 6}));
    QCOMPARE(switcher.rules().rules.first().profile, 6);

    // An editor's save: a new file renamed over the old one.
    const QString temp = dir.filePath(QStringLiteral(".autoswitch.conf.new"));
    QVERIFY(writeFile(temp, "AppOne = 7\n"));
    QVERIFY(std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(rules).constData()) == 0);
    QTRY_COMPARE(target.requests, (QList<int>{4, 6, 7}));

    // Deleted: no rules, the profile is kept.
    QVERIFY(QFile::remove(rules));
    QTRY_VERIFY(switcher.rules().rules.isEmpty());
    source.show(xWindow(QStringLiteral("Other")));
    source.show(xWindow(QStringLiteral("AppOne")));
    QCOMPARE(target.requests, (QList<int>{4, 6, 7}));

    // Made again, and then changed again in place: both count.
    QVERIFY(writeFile(rules, "AppOne = 2\n"));
    QTRY_COMPARE(target.requests, (QList<int>{4, 6, 7, 2}));
    QVERIFY(writeFile(rules, "AppOne = 2\ndefault = 9\nOther = 5\n"));
    QTRY_COMPARE(switcher.rules().rules.size(), 2);
    source.show(xWindow(QStringLiteral("Other")));
    QCOMPARE(target.requests, (QList<int>{4, 6, 7, 2, 5}));
    QVERIFY(reloaded.size() >= 5);
}

void TestFocusSwitcher::rulesFileInAFolderMadeLater()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("config/r5config/autoswitch.conf"));
    ScriptedSource source;
    RecordingTarget target;
    target.current = 1;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, rules, &stream);
    switcher.start();
    QVERIFY2(log.contains(QLatin1String("does not exist")), qPrintable(log));
    source.show(xWindow(QStringLiteral("AppOne")));
    QCOMPARE(target.requests, QList<int>());

    // The first "add" on the AUTO page makes the folders and the file.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
    QVERIFY(QDir().mkpath(QFileInfo(rules).absolutePath()));
    QVERIFY(writeFile(rules, "AppOne = 3\n"));
    QTRY_COMPARE(target.requests, QList<int>{3});
}

void TestFocusSwitcher::oddRulesFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    QTest::newRow("FIFO without a writer") << "fifo" << "is not a regular file (a named pipe)";
    QTest::newRow("link to a FIFO beside it") << "fifo-link" << "is not a regular file (a named pipe)";
    QTest::newRow("folder") << "folder" << "is not a regular file (a folder)";
    QTest::newRow("link to /dev/zero") << "devzero" << "outside its folder, which is not followed";
    QTest::newRow("2 MB file") << "large" << "is larger than 1 MB";
    QTest::newRow("link to nothing") << "dangling" << "is a link to nothing";
    QTest::newRow("link to a file outside the folder") << "outside" << "outside its folder, which is not followed";
}

void TestFocusSwitcher::oddRulesFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const oddfiles::OddFile odd(dir.path(), kind);
    QVERIFY(odd.ok());
    ScriptedSource source;
    RecordingTarget target;
    target.current = 1;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, odd.path(), &stream);
    {
        oddfiles::FifoGuard guard(odd.fifo());
        QVERIFY(switcher.start());
        QVERIFY2(!guard.finish(), "the read of the rules waited for a writer of the FIFO");
    }
    // No rules, and one problem for the whole file, in the log as well.
    QVERIFY(switcher.rules().rules.isEmpty());
    QCOMPARE(switcher.rules().problems.size(), 1);
    const QString reported = switcher.rules().problems.first();
    QVERIFY2(reported.contains(problem) && reported.contains(odd.path()), qPrintable(reported));
    QVERIFY2(reported.endsWith(QLatin1String("; not read, no rule applies")), qPrintable(reported));
    QVERIFY2(log.contains(reported), qPrintable(log));
    source.show(xWindow(QStringLiteral("AppOne")));
    QCOMPARE(target.requests, QList<int>());

    // The switcher goes on: a plain file put in its place is read.
    QVERIFY(odd.replaceWith("AppOne = 5\n"));
    QTRY_COMPARE(target.requests, QList<int>{5});
    QVERIFY(switcher.rules().problems.isEmpty());
}

void TestFocusSwitcher::withoutSourceStaysIdle()
{
    QTemporaryDir dir;
    RecordingTarget target;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(nullptr, &target, dir.filePath(QStringLiteral("autoswitch.conf")), &stream);
    QVERIFY(!switcher.start(QStringLiteral("weston tells no one")));
    QVERIFY(!switcher.start(QStringLiteral("weston tells no one")));
    QCOMPARE(log.count(QLatin1String("weston tells no one")), 1);
    QVERIFY(target.requests.isEmpty());
}

void TestFocusSwitcher::sourceThatCannotStart()
{
    QTemporaryDir dir;
    ScriptedSource source;
    source.startOk = false;
    RecordingTarget target;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, dir.filePath(QStringLiteral("autoswitch.conf")), &stream);
    QVERIFY(!switcher.start());
    // The caller ends (a service manager starts it again): no promise to idle.
    QVERIFY2(log.contains(QLatin1String("cannot tell which window is in front: the display is gone")), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("staying idle")), qPrintable(log));
}

void TestFocusSwitcher::sourceStopping()
{
    QTemporaryDir dir;
    ScriptedSource source;
    RecordingTarget target;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, dir.filePath(QStringLiteral("autoswitch.conf")), &stream);
    QSignalSpy stopped(&switcher, &AutoSwitcher::sourceStopped);
    switcher.start();
    source.die();
    QCOMPARE(stopped.size(), 1);
    QVERIFY(log.contains(QLatin1String("display closed")));
}

QTEST_GUILESS_MAIN(TestFocusSwitcher)
#include "tst_focus_switcher.moc"
