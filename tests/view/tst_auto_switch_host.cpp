// What the AUTO page learns of the desktop: whether it can list the windows open at all,
// so that an empty list is told as "no windows" only where a list exists.
#include "view/auto_switch_host.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestAutoSwitchHost : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    static void setSession(const QByteArray &display, const QByteArray &sessionType)
    {
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("KDE_SESSION_VERSION");
        if (display.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);
        qputenv("XDG_SESSION_TYPE", sessionType);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toLocal8Bit());
    }

    void noListWithoutADesktop_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<bool>("noted");
        QTest::newRow("a text console") << QByteArray() << QByteArray("tty") << true;
        // The session names an X display that no server answers on.
        QTest::newRow("an X display that is not there") << QByteArray(":9731") << QByteArray("x11") << false;
    }
    void noListWithoutADesktop()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, sessionType);
        QFETCH(bool, noted);
        setSession(display, sessionType);
        AutoSwitchHost host;
        const QVariantMap state = host.state();
        QCOMPARE(state.value(QStringLiteral("windowList")), QVariant(false));
        QCOMPARE(!state.value(QStringLiteral("sourceNote")).toString().isEmpty(), noted);
        QVERIFY(host.openApplications().isEmpty());
    }

    // On a desktop that lists its windows, the list exists even while it is empty.
    void listOnAnXDesktopWithNoWindows()
    {
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                             QStringLiteral("-noreset")});
        QVERIFY2(xvfb.waitForStarted(), "Xvfb did not start");
        QByteArray number;
        while (!number.contains('\n') && xvfb.waitForReadyRead(10000))
            number += xvfb.readAllStandardOutput();
        number = number.trimmed();
        QVERIFY2(!number.isEmpty(), "Xvfb named no display");
        setSession(":" + number, QByteArray("x11"));
        {
            AutoSwitchHost host;
            const QVariantMap state = host.state();
            QCOMPARE(state.value(QStringLiteral("windowList")), QVariant(true));
            QVERIFY(host.openApplications().isEmpty());
        }
        xvfb.terminate();
        xvfb.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestAutoSwitchHost)
#include "tst_auto_switch_host.moc"
