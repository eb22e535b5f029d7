// What the AUTO page writes: a save of the rules leaves the away lines as the file has them,
// a save of the away part leaves the rules, and what the page is shown is what the file says.
#include "view/auto_switch_host.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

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

class TestViewAutoHost : public QObject {
    Q_OBJECT
private slots:
    void init();
    void saves_data();
    void saves();
    void refusesWhatItCannotWrite_data();
    void refusesWhatItCannotWrite();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestViewAutoHost::init()
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    m_path = m_dir.filePath(QStringLiteral("r5config/autoswitch.conf"));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile::remove(m_path);
}

void TestViewAutoHost::saves_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QString>("save"); // "rules" (A = 5, default keep) | "away P MINUTES"
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("awayProfile");
    QTest::addColumn<double>("awayAfter");

    QTest::newRow("the rules: the away lines stay")
        << QByteArray("away = 9 # dark\nA = 1\naway-after = 0.5\n") << "rules"
        << QByteArray("away = 9 # dark\nA = 5\naway-after = 0.5\n") << 9 << 0.5;
    QTest::newRow("the away part: the rules and the default stay")
        << QByteArray("A = 1\r\ndefault = 2\r\n") << "away 10 5"
        << QByteArray("A = 1\r\ndefault = 2\r\naway = 10\r\naway-after = 5\r\n") << 10 << 5.0;
    QTest::newRow("the away part changed where it stands, a fraction of a minute kept")
        << QByteArray("away = 3\naway-after = 0.25\nA = 1\n") << "away 4 0.25"
        << QByteArray("away = 4\naway-after = 0.25\nA = 1\n") << 4 << 0.25;
    QTest::newRow("turned off") << QByteArray("away = 3\naway-after = 2\n") << "away 0 0"
                                << QByteArray("away = off\naway-after = off\n") << 0 << 0.0;
    QTest::newRow("a new file") << QByteArray() << "away 7 15" << QByteArray() << 7 << 15.0;
}

void TestViewAutoHost::saves()
{
    QFETCH(QByteArray, existing);
    QFETCH(QString, save);
    QFETCH(QByteArray, expected);
    QFETCH(int, awayProfile);
    QFETCH(double, awayAfter);
    if (!existing.isEmpty())
        QVERIFY(writeFile(m_path, existing));
    AutoSwitchHost host;
    QString error;
    if (save == QLatin1String("rules")) {
        error = host.saveRules({QVariantMap{{QStringLiteral("name"), QStringLiteral("A")}, {QStringLiteral("profile"), 5}}}, 0);
    } else {
        const QStringList parts = save.split(QLatin1Char(' '));
        error = host.saveAway(parts.at(1).toInt(), parts.at(2).toDouble());
    }
    QCOMPARE(error, QString());
    if (!expected.isEmpty())
        QCOMPARE(readFile(m_path), expected);
    const QVariantMap state = host.state();
    QCOMPARE(state.value(QStringLiteral("awayProfile")).toInt(), awayProfile);
    QCOMPARE(state.value(QStringLiteral("awayAfter")).toDouble(), awayAfter);
}

void TestViewAutoHost::refusesWhatItCannotWrite_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<double>("minutes");
    QTest::newRow("profile 11") << 11 << 1.0;
    QTest::newRow("profile -1") << -1 << 1.0;
    QTest::newRow("negative minutes") << 1 << -1.0;
    QTest::newRow("more than a day") << 1 << 1441.0;
    QTest::newRow("not a number") << 1 << qQNaN();
}

void TestViewAutoHost::refusesWhatItCannotWrite()
{
    QFETCH(int, profile);
    QFETCH(double, minutes);
    QVERIFY(writeFile(m_path, "A = 1\naway = 2\n"));
    AutoSwitchHost host;
    QVERIFY(!host.saveAway(profile, minutes).isEmpty());
    QCOMPARE(readFile(m_path), QByteArray("A = 1\naway = 2\n"));
}

QTEST_MAIN(TestViewAutoHost)
#include "tst_view_auto_host.moc"
