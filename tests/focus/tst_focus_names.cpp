// One id for everything outside the programs that must find them: the GNOME Shell
// extension owns the name the switcher watches, the KWin script calls the interface the
// switcher offers, the desktop entry, metainfo and icon carry the window's app id, and
// the extension is installed in the folder its uuid names. A name changed on one side
// only would leave switching or the shell's icon silently broken.
#include "focus/bus_names.h"
#include "focus/kwin_receiver.h"

#include <QFile>
#include <QMetaClassInfo>
#include <QtTest>

using namespace focus;

class TestFocusNames : public QObject {
    Q_OBJECT
private slots:
    void filesSpellTheNames_data();
    void filesSpellTheNames();
    void kwinReceiverInterface();
};

void TestFocusNames::filesSpellTheNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    const QString id = QLatin1String(kAppId);
    const QString uuid = QLatin1String(kGnomeExtensionUuid);
    const QString legacyUuid = QLatin1String(kGnomeLegacyExtensionUuid);
    for (const char *folder : {"45", "42"}) {
        const QString js = QStringLiteral("focus/gnome/%1/extension.js").arg(QLatin1String(folder));
        const QByteArray tag = QByteArray(" (") + folder + ')';
        QTest::newRow("extension owns the service" + tag) << js
            << QStringLiteral("const BUS_NAME = '%1';").arg(QLatin1String(kGnomeFocusService));
        QTest::newRow("extension's object path" + tag) << js
            << QStringLiteral("const OBJECT_PATH = '%1';").arg(QLatin1String(kGnomeFocusPath));
        QTest::newRow("extension's interface" + tag) << js
            << QStringLiteral("<interface name=\"%1\">").arg(QLatin1String(kGnomeFocusInterface));
    }
    QTest::newRow("extension's uuid") << "focus/gnome/45/metadata.json" << QStringLiteral("\"uuid\": \"%1\"").arg(uuid);
    QTest::newRow("legacy extension's uuid") << "focus/gnome/42/metadata.json"
        << QStringLiteral("\"uuid\": \"%1\"").arg(legacyUuid);
    QTest::newRow("extension's folder") << "packaging/install.cmake" << QStringLiteral("gnome-shell/extensions/%1)").arg(uuid);
    QTest::newRow("legacy extension's folder") << "packaging/install.cmake"
        << QStringLiteral("gnome-shell/extensions/%1)").arg(legacyUuid);
    QTest::newRow("manual page's enable command") << "docs/r5ctl.1" << QStringLiteral("gnome-extensions enable %1").arg(uuid);
    QTest::newRow("manual page's legacy enable command") << "docs/r5ctl.1"
        << QStringLiteral("gnome-extensions enable %1").arg(legacyUuid);
    QTest::newRow("KWin script's interface") << "focus/kwin/r5config-focus.js"
        << QStringLiteral("var INTERFACE = \"%1\";").arg(QLatin1String(kKWinReportInterface));
    QTest::newRow("metainfo id") << QStringLiteral("packaging/%1.metainfo.xml").arg(id) << QStringLiteral("<id>%1</id>").arg(id);
    QTest::newRow("metainfo launchable") << QStringLiteral("packaging/%1.metainfo.xml").arg(id)
        << QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(id);
    QTest::newRow("desktop entry's icon") << QStringLiteral("packaging/%1.desktop").arg(id) << QStringLiteral("\nIcon=%1\n").arg(id);
    QTest::newRow("autostart entry's icon") << "packaging/r5config-autoswitch.desktop" << QStringLiteral("\nIcon=%1\n").arg(id);
    QTest::newRow("installed id") << "packaging/install.cmake" << QStringLiteral("set(R5_APP_ID %1)").arg(id);
}

void TestFocusNames::filesSpellTheNames()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFile f(QStringLiteral(R5_SOURCE_DIR "/") + file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file + QStringLiteral(": ") + f.errorString()));
    const QString content = QString::fromUtf8(f.readAll());
    QVERIFY2(content.contains(text), qPrintable(file + QStringLiteral(" lacks: ") + text.trimmed()));
}

void TestFocusNames::kwinReceiverInterface()
{
    const QMetaObject &meta = KWinReceiver::staticMetaObject;
    const int index = meta.indexOfClassInfo("D-Bus Interface");
    QVERIFY(index >= 0);
    QCOMPARE(QLatin1String(meta.classInfo(index).value()), QLatin1String(kKWinReportInterface));
}

QTEST_GUILESS_MAIN(TestFocusNames)
#include "tst_focus_names.moc"
