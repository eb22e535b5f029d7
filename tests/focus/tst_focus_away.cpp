// The away profile: what the sources together say, which profile that asks for (away; on
// the way back the rules' for the window in front, else the one from before), and the
// switcher sending it, holding it against focus changes and taking it from the rules file;
// the record of a held away profile, and a start after a killed switcher that puts the
// keyboard back from it.
#include "focus/auto_switcher.h"
#include "focus/away_session.h"
#include "focus/away_state.h"
#include "switcher_fixtures.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace focus;
using namespace switchertest;

namespace {

class ScriptedAway : public AwaySource {
    Q_OBJECT
public:
    QString name() const override { return QStringLiteral("scripted"); }
    bool start(QString *) override { return true; }
    void say(AwayCause c, bool away)
    {
        if (away)
            emit this->away(c);
        else
            emit back(c);
    }
    // What held at start has been told.
    void settle() { markSettled(); }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The keyboard, noting what the record says at each switch.
class RecordWatchingTarget : public RecordingTarget {
public:
    QString record;
    QList<QByteArray> recordAtSwitch; // "-": none
    bool switchTo(int profile) override
    {
        recordAtSwitch << (QFileInfo::exists(record) ? readAll(record) : QByteArray("-"));
        return RecordingTarget::switchTo(profile);
    }
};

// r5ctl autoswitch as it is put together: the switcher core, the session's away state with
// one source the test drives, and the record of a held away profile at record.
class RecordedSwitcher {
public:
    RecordedSwitcher(const QString &rules, const QString &record, std::optional<int> keyboard)
        : stream(&log), switcher(&source, &target, rules, &stream)
    {
        target.current = keyboard;
        target.record = record;
        auto scripted = std::make_unique<ScriptedAway>();
        lock = scripted.get();
        std::vector<std::unique_ptr<AwaySource>> sources;
        sources.push_back(std::move(scripted));
        away = std::make_unique<SessionAway>(std::move(sources), &stream, record);
        switcher.start();
        switcher.followAway(&away->state());
        away->start();
    }

    ScriptedSource source;
    RecordWatchingTarget target;
    QString log;
    QTextStream stream;
    AutoSwitcher switcher;
    ScriptedAway *lock = nullptr;
    std::unique_ptr<SessionAway> away;
};

AwayCause causeNamed(const QString &name)
{
    if (name == QLatin1String("lock"))
        return AwayCause::Lock;
    if (name == QLatin1String("saver"))
        return AwayCause::ScreenSaver;
    if (name == QLatin1String("idle"))
        return AwayCause::Idle;
    return AwayCause::Sleep;
}

} // namespace

class TestFocusAway : public QObject {
    Q_OBJECT
private slots:
    void stateDecides_data();
    void stateDecides();
    void switcherHoldsTheAwayProfile();
    void rulesFileTurnsItOnAndOff();
    void badLinesAreLogged();
    void recordFollowsTheHold();
    void startAfterAKilledSwitcher_data();
    void startAfterAKilledSwitcher();
};

void TestFocusAway::stateDecides_data()
{
    // steps, space-separated: "A+lock" source A says the lock began, "A-lock" it ended (A or
    // B, causes lock saver idle sleep); "front=N" / "front=-" what the rules ask for the
    // window in front; "away=N" / "away=off" the rules file's away line; "kb=N" the
    // keyboard changed by another program.
    QTest::addColumn<int>("start");   // the keyboard's profile at the start, 0 = not known
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("sent"); // the profiles wanted, in order
    QTest::addColumn<bool>("holds");   // at the end

    // "end": the switcher ends.
    QTest::newRow("ending while away: the profile from before")
        << 2 << "away=9 front=- A+lock end" << "9 2" << false;
    QTest::newRow("ending while away: the rule of the window in front")
        << 2 << "away=9 front=4 A+saver B+idle end" << "9 4" << false;
    QTest::newRow("ending while back sends nothing more") << 2 << "away=9 front=4 A+lock A-lock end" << "9 4" << false;
    QTest::newRow("away and back: the rule of the window in front")
        << 2 << "away=9 front=4 A+saver A-saver" << "9 4" << false;
    QTest::newRow("back without a rule: the profile from before")
        << 2 << "away=9 front=- A+lock A-lock" << "9 2" << false;
    QTest::newRow("before not known and no rule: nothing on the way back")
        << 0 << "away=9 front=- A+lock A-lock" << "9" << false;
    QTest::newRow("any source away is away; back when the last one is")
        << 2 << "away=9 front=- A+lock B+saver A+idle A-lock B-saver" << "9" << true;
    QTest::newRow("... and then the last one")
        << 2 << "away=9 front=- A+lock B+saver A-lock B-saver" << "9 2" << false;
    QTest::newRow("the same cause from two sources counts twice")
        << 2 << "away=9 front=- A+lock B+lock A-lock" << "9" << true;
    QTest::newRow("a cause said twice counts once")
        << 2 << "away=9 front=- A+lock A+lock A-lock" << "9 2" << false;
    QTest::newRow("back from what never began: nothing")
        << 2 << "away=9 A-lock A-sleep" << "" << false;
    QTest::newRow("away off: nothing either way")
        << 2 << "front=4 A+lock A-lock" << "" << false;
    QTest::newRow("the window in front changed while away: its rule on the way back")
        << 2 << "away=9 front=3 A+sleep front=5 A-sleep" << "9 5" << false;
    QTest::newRow("sleep while locked: back only at the unlock")
        << 2 << "away=9 front=- A+lock B+sleep B-sleep" << "9" << true;
    QTest::newRow("away turned on while away: sent at once")
        << 2 << "front=- A+lock away=7 A-lock" << "7 2" << false;
    QTest::newRow("away turned off while away: back at once")
        << 2 << "front=4 away=7 A+lock away=off A-lock" << "7 4" << false;
    QTest::newRow("the away profile changed while away: the new one")
        << 2 << "front=- away=7 A+lock away=8 away=8 A-lock" << "7 8 2" << false;
    QTest::newRow("the profile from before is the one before the away profile, not after it")
        << 3 << "front=- away=7 A+lock kb=6 A-lock A+saver A-saver" << "7 3 7 3" << false;
}

void TestFocusAway::stateDecides()
{
    QFETCH(int, start);
    QFETCH(QString, steps);
    QFETCH(QString, sent);
    QFETCH(bool, holds);

    AwayState state;
    std::optional<int> keyboard = start ? std::optional<int>(start) : std::nullopt;
    std::optional<int> front;
    std::optional<int> away;
    state.setQueries([&front] { return front; }, [&keyboard] { return keyboard; });
    QStringList got;
    connect(&state, &AwayState::wanted, this, [&](int profile, const QString &why) {
        QVERIFY2(why.startsWith(QLatin1String("away: ")) || why.startsWith(QLatin1String("back: ")), qPrintable(why));
        keyboard = profile;
        got << QString::number(profile);
    });
    QObject a, b;
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString value = step.section(QLatin1Char('='), 1);
        if (step.startsWith(QLatin1String("front=")))
            front = value == QLatin1String("-") ? std::nullopt : std::optional<int>(value.toInt());
        else if (step.startsWith(QLatin1String("kb=")))
            keyboard = value.toInt();
        else if (step == QLatin1String("end"))
            state.release(QStringLiteral("the switcher is ending"));
        else if (step.startsWith(QLatin1String("away="))) {
            away = value == QLatin1String("off") ? std::nullopt : std::optional<int>(value.toInt());
            state.configure(away, std::nullopt);
        } else
            state.report(step.at(0) == QLatin1Char('A') ? &a : &b, causeNamed(step.mid(2)), step.at(1) == QLatin1Char('+'));
    }
    QCOMPARE(got.join(QLatin1Char(' ')), sent);
    QCOMPARE(state.holds(), holds);
}

void TestFocusAway::switcherHoldsTheAwayProfile()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "AppOne = 4\naway = 9\n"));
    ScriptedSource source;
    ScriptedAway lock;
    RecordingTarget target;
    target.current = 1;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, rules, &stream);
    QVERIFY(switcher.start());
    AwayState state;
    state.watch(&lock);
    switcher.followAway(&state);

    source.show(xWindow(QStringLiteral("AppOne")));
    QCOMPARE(target.requests, QList<int>{4});
    lock.say(AwayCause::Lock, true);
    QCOMPARE(target.requests, (QList<int>{4, 9}));
    // The lock screen's window or another coming to the front while away switches nothing.
    source.show(xWindow(QStringLiteral("Other")));
    source.show(xWindow(QStringLiteral("AppOne")));
    QCOMPARE(target.requests, (QList<int>{4, 9}));
    lock.say(AwayCause::Lock, false);
    QCOMPARE(target.requests, (QList<int>{4, 9, 4}));
    QVERIFY2(log.contains(QLatin1String("switched to P09 (away: the session locked)")), qPrintable(log));
    QVERIFY2(log.contains(QLatin1String("switched to P04 (back: the session unlocked)")), qPrintable(log));

    // No rule for the window in front: back to the profile from before.
    source.show(xWindow(QStringLiteral("Other"))); // no rule, no default: stays 4
    lock.say(AwayCause::Sleep, true);
    lock.say(AwayCause::Sleep, false);
    QCOMPARE(target.requests, (QList<int>{4, 9, 4, 9, 4}));
    // Already on the away profile: nothing sent, and nothing on the way back either.
    target.current = 9;
    lock.say(AwayCause::Idle, true);
    QCOMPARE(target.requests, (QList<int>{4, 9, 4, 9, 4}));
    lock.say(AwayCause::Idle, false);
    QCOMPARE(target.requests, (QList<int>{4, 9, 4, 9, 4}));
}

void TestFocusAway::rulesFileTurnsItOnAndOff()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "AppOne = 4\n"));
    ScriptedSource source;
    ScriptedAway saver;
    RecordingTarget target;
    target.current = 1;
    AutoSwitcher switcher(&source, &target, rules, nullptr);
    QVERIFY(switcher.start());
    AwayState state;
    state.watch(&saver);
    QSignalSpy idle(&state, &AwayState::idleTimeoutChanged);
    switcher.followAway(&state);
    source.show(xWindow(QStringLiteral("AppOne")));
    saver.say(AwayCause::ScreenSaver, true); // no away line: nothing
    QCOMPARE(target.requests, QList<int>{4});

    // Turned on while the screen saver runs: at once, and the idle time reaches the sources.
    QVERIFY(writeFile(rules, "AppOne = 4\naway = 10\naway-after = 2\n"));
    QTRY_COMPARE(target.requests, (QList<int>{4, 10}));
    QCOMPARE(state.idleTimeout(), std::optional<qint64>(120000));
    QVERIFY(!idle.isEmpty());
    // A rule changed while away waits for the way back.
    QVERIFY(writeFile(rules, "AppOne = 5\naway = 10\naway-after = 2\n"));
    QTRY_COMPARE(switcher.rules().rules.first().profile, 5);
    QCOMPARE(target.requests, (QList<int>{4, 10}));
    // Turned off while away: back at once, to the rule of the window in front.
    QVERIFY(writeFile(rules, "AppOne = 5\n"));
    QTRY_COMPARE(target.requests, (QList<int>{4, 10, 5}));
    QCOMPARE(state.idleTimeout(), std::optional<qint64>());
}

void TestFocusAway::badLinesAreLogged()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    QVERIFY(writeFile(rules, "away = 12\naway-after = -3\nAppOne = 4\naway = 6\n"));
    ScriptedSource source;
    ScriptedAway lock;
    RecordingTarget target;
    target.current = 1;
    QString log;
    QTextStream stream(&log);
    AutoSwitcher switcher(&source, &target, rules, &stream);
    switcher.start();
    AwayState state;
    state.watch(&lock);
    switcher.followAway(&state);
    QVERIFY2(log.contains(QLatin1String("line 1: away must be a profile from 1 to 10 or off, found \"12\"")), qPrintable(log));
    QVERIFY2(log.contains(QLatin1String("line 2: away-after must be a number of minutes")), qPrintable(log));
    // The rest of the file works: the rule and the later away line.
    source.show(xWindow(QStringLiteral("AppOne")));
    lock.say(AwayCause::Lock, true);
    QCOMPARE(target.requests, (QList<int>{4, 6}));
    QCOMPARE(state.idleTimeout(), std::optional<qint64>());
}

void TestFocusAway::recordFollowsTheHold()
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(QStringLiteral("autoswitch.conf"));
    const QString record = dir.filePath(QStringLiteral("away-state"));
    QVERIFY(writeFile(rules, "AppOne = 4\naway = 9\n"));
    {
        RecordedSwitcher s(rules, record, 2);
        s.lock->settle();
        s.source.show(xWindow(QStringLiteral("Other"))); // no rule: stays 2
        s.lock->say(AwayCause::Lock, true);
        QCOMPARE(s.target.requests, QList<int>{9});
        QCOMPARE(readAll(record), QByteArray("away=9\nbefore=2\n"));
        s.lock->say(AwayCause::Lock, false);
        QCOMPARE(s.target.requests, (QList<int>{9, 2}));
        QVERIFY2(!QFileInfo::exists(record), "the record stayed after the way back");
        // On the disk before the away profile is sent, and still there while the way back
        // is: a switcher killed at either moment leaves what the next start needs.
        QCOMPARE(s.target.recordAtSwitch, (QList<QByteArray>{"away=9\nbefore=2\n", "away=9\nbefore=2\n"}));

        // The away profile changed while away: the record says the new one, with the same
        // profile from before; the switcher ending puts the keyboard back and drops it.
        QVERIFY(writeFile(rules, "AppOne = 4\naway = 7\n"));
        QTRY_COMPARE(s.switcher.rules().awayProfile, std::optional<int>(7));
        s.lock->say(AwayCause::Idle, true);
        QVERIFY(writeFile(rules, "AppOne = 4\naway = 8\n"));
        QTRY_COMPARE(s.target.requests, (QList<int>{9, 2, 7, 8}));
        QCOMPARE(readAll(record), QByteArray("away=8\nbefore=2\n"));
        s.away->state().release(QStringLiteral("the switcher is ending"));
        QCOMPARE(s.target.requests, (QList<int>{9, 2, 7, 8, 2}));
        QVERIFY2(!QFileInfo::exists(record), "the record stayed after release()");
        // A link put in the record's place is not written through.
        const QString other = dir.filePath(QStringLiteral("keyboard-profile"));
        QVERIFY(writeFile(other, "profile=3\n") && QFile::link(other, record));
        // Away once more, and gone without release(), as a killed switcher is.
        s.lock->say(AwayCause::Lock, true);
        QVERIFY(!QFileInfo(record).isSymLink());
        QCOMPARE(readAll(other), QByteArray("profile=3\n"));
        QCOMPARE(s.target.requests, (QList<int>{9, 2, 7, 8, 2, 8}));
    }
    QCOMPARE(readAll(record), QByteArray("away=8\nbefore=2\n"));
    // The next start, not away: the profile from before, and the record goes.
    RecordedSwitcher next(rules, record, 8);
    next.source.show(xWindow(QStringLiteral("Other")));
    QVERIFY(next.target.requests.isEmpty()); // held until the session has told
    next.lock->settle();
    QCOMPARE(next.target.requests, QList<int>{2});
    QVERIFY(!QFileInfo::exists(record));
}

void TestFocusAway::startAfterAKilledSwitcher_data()
{
    QTest::addColumn<QByteArray>("record");  // its content; "<link>", "<fifo>", "<foreign>": such a thing
    QTest::addColumn<int>("keyboard");       // the keyboard's profile at the start, 0 = not known
    QTest::addColumn<QByteArray>("rules");   // AppOne has a rule in the first
    QTest::addColumn<QString>("front");      // the window in front
    QTest::addColumn<bool>("awayAtStart");   // the session says away before it settles
    QTest::addColumn<QString>("sent");       // once settled
    QTest::addColumn<QByteArray>("left");    // the record then ("": none)
    QTest::addColumn<QString>("backSent");   // after that, once the session is back
    QTest::addColumn<QString>("logged");     // a line says so

    const QByteArray rules("AppOne = 4\naway = 9\n");
    const QByteArray held("away=9\nbefore=2\n");
    const QString resumed("the switcher before this one ended on the away profile P09 (before it: P02)");
    QTest::newRow("still on the away profile, no rule: the profile from before")
        << held << 9 << rules << "Other" << false << "2" << QByteArray() << "" << resumed;
    QTest::newRow("still on the away profile: the rule of the window in front")
        << held << 9 << rules << "AppOne" << false << "4" << QByteArray() << "" << resumed;
    QTest::newRow("the profile from before not known, no rule: left as it is")
        << QByteArray("away=9\n") << 9 << rules << "Other" << false << "" << QByteArray() << ""
        << "on the away profile P09 (before it: not known)";
    QTest::newRow("the keyboard moved on meanwhile: kept")
        << held << 5 << rules << "Other" << false << "" << QByteArray() << "" << "not known to be on it now, so its profile is kept";
    QTest::newRow("the keyboard cannot be asked: nothing sent")
        << held << 0 << rules << "Other" << false << "" << QByteArray() << "" << "not known to be on it now";
    QTest::newRow("away again at start: held, the record stays, then the profile from before")
        << held << 9 << rules << "Other" << true << "" << held << "2" << "(before it: P02); the keyboard is still on it";
    QTest::newRow("away again at start with another away profile: that one, the same profile from before")
        << held << 9 << QByteArray("AppOne = 4\naway = 7\n") << "Other" << true << "7" << QByteArray("away=7\nbefore=2\n")
        << "2" << resumed;
    QTest::newRow("away turned off since: back at once")
        << held << 9 << QByteArray("AppOne = 4\n") << "Other" << true << "2" << QByteArray() << "" << resumed;
    QTest::newRow("garbage: ignored and removed")
        << QByteArray("\x7f" "ELF\x02\x01") << 9 << rules << "Other" << false << "" << QByteArray() << ""
        << "not a record of the away profile; ignored and removed";
    QTest::newRow("another line: ignored and removed")
        << QByteArray("away=9\nbefore=2\nowner=someone\n") << 9 << rules << "Other" << false << "" << QByteArray() << ""
        << "not a record of the away profile; ignored and removed";
    QTest::newRow("a profile out of range: ignored and removed")
        << QByteArray("away=9\nbefore=11\n") << 9 << rules << "Other" << false << "" << QByteArray() << ""
        << "not a record of the away profile; ignored and removed";
    QTest::newRow("oversized: ignored and removed")
        << held + QByteArray(300, '\n') << 9 << rules << "Other" << false << "" << QByteArray() << ""
        << "larger than 256 bytes";
    QTest::newRow("a link to a record elsewhere: not followed, the link removed")
        << QByteArray("<link>") << 9 << rules << "Other" << false << "" << QByteArray() << ""
        << "a link, which is not followed; ignored and removed";
    QTest::newRow("a FIFO: not waited on, removed")
        << QByteArray("<fifo>") << 9 << rules << "Other" << false << "" << QByteArray() << ""
        << "not a regular file; ignored and removed";
    QTest::newRow("another user's: ignored and removed")
        << QByteArray("<foreign>") << 9 << rules << "Other" << false << "" << QByteArray() << ""
        << "belongs to another user (uid 65534); ignored and removed";
}

void TestFocusAway::startAfterAKilledSwitcher()
{
    QFETCH(QByteArray, record);
    QFETCH(int, keyboard);
    QFETCH(QByteArray, rules);
    QFETCH(QString, front);
    QFETCH(bool, awayAtStart);
    QFETCH(QString, sent);
    QFETCH(QByteArray, left);
    QFETCH(QString, backSent);
    QFETCH(QString, logged);

    QTemporaryDir dir;
    const QString rulesPath = dir.filePath(QStringLiteral("autoswitch.conf"));
    const QString recordPath = dir.filePath(QStringLiteral("away-state"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(writeFile(rulesPath, rules));
    const QByteArray held("away=9\nbefore=2\n");
    if (record == "<link>") {
        QVERIFY(writeFile(elsewhere, held) && QFile::link(elsewhere, recordPath));
    } else if (record == "<fifo>") {
        QVERIFY(::mkfifo(QFile::encodeName(recordPath).constData(), 0600) == 0);
    } else if (record == "<foreign>") {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QVERIFY(writeFile(recordPath, held));
        QVERIFY(::chown(QFile::encodeName(recordPath).constData(), 65534, 65534) == 0);
    } else {
        QVERIFY(writeFile(recordPath, record));
    }

    RecordedSwitcher s(rulesPath, recordPath, keyboard ? std::optional<int>(keyboard) : std::nullopt);
    // The window in front comes after the start, as from a real source.
    s.source.show(xWindow(front));
    if (awayAtStart)
        s.lock->say(AwayCause::Lock, true);
    s.lock->settle();
    QStringList got;
    for (int p : s.target.requests)
        got << QString::number(p);
    QCOMPARE(got.join(QLatin1Char(' ')), sent);
    QVERIFY2(s.log.contains(logged), qPrintable(s.log));
    // One line about the record, whatever it was.
    int told = 0;
    for (const QString &line : s.log.split(QLatin1Char('\n')))
        told += line.startsWith(QLatin1String("away: ")) && !line.startsWith(QLatin1String("away: follows "));
    QCOMPARE(told, 1);
    if (left.isEmpty())
        QVERIFY2(!QFileInfo::exists(recordPath) && !QFileInfo(recordPath).isSymLink(), "the record stayed");
    else
        QCOMPARE(readAll(recordPath), left);
    if (record == "<link>")
        QCOMPARE(readAll(elsewhere), held); // what the link pointed to is left alone

    s.target.requests.clear();
    s.lock->say(AwayCause::Lock, false);
    got.clear();
    for (int p : s.target.requests)
        got << QString::number(p);
    QCOMPARE(got.join(QLatin1Char(' ')), backSent);
    QVERIFY(!QFileInfo::exists(recordPath));
}

QTEST_GUILESS_MAIN(TestFocusAway)
#include "tst_focus_away.moc"
