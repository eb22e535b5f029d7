// Profile files: the set opened at start, export, import, reset and the default lookup,
// including copies that fail and must lose nothing.
#include "store/paths.h"
#include "view/myqquickview.h"
#include "view_test_support.h"

#include <QSettings>
#include <QDirIterator>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kSource = "[color]\nledType=9, 9, 9, 9, 9, 9, 9\n";
const QByteArray kDefault = "[color]\nledType=0, 63, 3, 0, 0, 0, 0\ncolor=255, 0, 0\n";

QVariantList ints(std::initializer_list<int> values)
{
    QVariantList out;
    for (int v : values)
        out.append(v);
    return out;
}

// Takes write permission away from a folder (or read permission from a file). Root
// ignores permissions, so a test running as root hands the installation to an
// unprivileged user and acts as that user meanwhile.
class ReadOnly {
public:
    ReadOnly(const QString &installation, const QString &path_, bool folder = true) : path(path_)
    {
        ::chmod(QFile::encodeName(path).constData(), folder ? 0555 : 0000);
        if (::geteuid() != 0)
            return;
        auto own = [](const QString &p) {
            if (::chown(QFile::encodeName(p).constData(), 65534, 65534) != 0)
                qWarning("chown failed");
        };
        own(installation);
        QDirIterator it(installation, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            own(it.next());
        dropped = ::seteuid(65534) == 0;
    }
    ~ReadOnly()
    {
        if (dropped && ::seteuid(0) != 0)
            qFatal("cannot regain privileges");
        ::chmod(QFile::encodeName(path).constData(), 0755);
    }

private:
    QString path;
    bool dropped = false;
};

} // namespace

class TestViewProfiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Installation> inst;
    std::unique_ptr<myQQuickView> view;
    ScriptedDialogs *dialogs = nullptr;

    void makeView(int maxProfile = 3)
    {
        view.reset();
        inst.reset();
        inst = std::make_unique<Installation>(maxProfile);
        // Unprivileged phases of some tests must still reach the files.
        ::chmod(QFile::encodeName(inst->dir.path()).constData(), 0755);
        Installation::write(inst->path("modules/setting/pD.bin"), kDefault);
        Installation::write(inst->path("source.pf"), kSource);
        recreateView();
    }
    void recreateView()
    {
        view.reset();
        view = std::make_unique<myQQuickView>();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        view->setDialogs(std::move(d));
    }
    QString settingDir() const { return inst->path("modules/setting"); }

private slots:
    void init() { makeView(); }
    void cleanup()
    {
        view.reset();
        inst.reset();
    }

    void profileCount_data()
    {
        QTest::addColumn<QString>("maxProfile");
        QTest::addColumn<int>("count");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("12 gives 10") << "12" << 10;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("absent") << "" << 0;
        QTest::newRow("not a number") << "x3" << 0;
    }
    void profileCount()
    {
        QFETCH(QString, maxProfile);
        QFETCH(int, count);
        Installation::write(inst->path("modules/setting/HWDef.bin"),
                            maxProfile.isEmpty() ? QByteArray("[common]\n")
                                                 : "[common]\nmaxProfile=" + maxProfile.toLatin1() + "\n");
        recreateView();
        QCOMPARE(int(view->getMaxProfile()), count);
        for (int k = 0; k < count; ++k) {
            view->ui_21H_SetCurrentProfile(k);
            QVERIFY(view->currentProfileSettings());
            QCOMPARE(QFileInfo(view->currentProfileSettings()->fileName()).fileName(),
                     QStringLiteral("p%1.bin").arg(k + 1));
        }
        view->ui_21H_SetCurrentProfile(count);
        QVERIFY(!view->currentProfileSettings());
        // Opening the set creates nothing.
        QCOMPARE(QDir(settingDir()).entryList(QDir::Files), (QStringList{"HWDef.bin", "pD.bin"}));
    }

    void exportCopiesWhatWasApplied()
    {
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7); // still pending in the settings object
        dialogs->saveAnswer = inst->path("desktop/mine.pf");
        QVERIFY(view->saveProfile(0));
        QCOMPARE(dialogs->asked.size(), 1);
        QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("save|Save File|")));
        QVERIFY(dialogs->asked.first().endsWith(QStringLiteral("/P01.pf|Profile(*.pf)")));
        QVERIFY(Installation::read(dialogs->saveAnswer).contains("ledType=1, 2, 3, 4, 5, 6, 7"));
        QCOMPARE(Installation::read(dialogs->saveAnswer), Installation::read(inst->profilePath(1)));
    }

    // The save dialog offers the profile's name in the desktop folder, or in the home
    // folder where there is no desktop folder (not the missing folder's name).
    void saveOffersTheProfileName_data()
    {
        QTest::addColumn<bool>("desktopExists");
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("offered"); // below the home folder
        QTest::newRow("desktop folder") << true << 0 << "Desktop/P01.pf";
        QTest::newRow("no desktop folder") << false << 2 << "P03.pf";
    }
    void saveOffersTheProfileName()
    {
        QFETCH(bool, desktopExists);
        QFETCH(int, profile);
        QFETCH(QString, offered);
        QTemporaryDir home;
        struct Environment {
            QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
            ~Environment()
            {
                qputenv("HOME", home);
                if (config.isEmpty())
                    qunsetenv("XDG_CONFIG_HOME");
                else
                    qputenv("XDG_CONFIG_HOME", config);
            }
        } restore;
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        if (desktopExists)
            QDir(home.path()).mkpath(QStringLiteral("Desktop"));
        QVERIFY(!view->saveProfile(profile)); // cancelled
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("save|Save File|%1/%2|Profile(*.pf)").arg(home.path(), offered)});
    }

    // LOAD and SAVE leave what the file holds for the scene to say.
    void transferSaysWhatTheFileHolds_data()
    {
        QByteArray picture = "0";
        for (int i = 1; i < 512; ++i)
            picture += ", 0";
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("keys");
        QTest::addColumn<bool>("lighting");
        QTest::addColumn<bool>("palette");
        QTest::addColumn<QVariantList>("pictures");
        QTest::newRow("lighting") << kSource << true << false << true << false << QVariantList();
        QTest::newRow("keys, palette, pictures 1 and 3")
            << "[keydefine0]\n3=4, 0\n[color]\ncolor=" + QByteArray("1, ").repeated(20) + "1\n[userPicture]\n0="
                   + picture + "\n2=" + picture + "\n"
            << true << true << false << true << QVariantList{1, 3};
        QTest::newRow("nothing the keyboard uses") << QByteArray("[other]\nx=1\n") << false << false << false << false
                                                   << QVariantList();
    }
    void transferSaysWhatTheFileHolds()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        QFETCH(bool, keys);
        QFETCH(bool, lighting);
        QFETCH(bool, palette);
        QFETCH(QVariantList, pictures);
        const QString source = inst->path("desktop/in.pf");
        Installation::write(source, content);
        dialogs->openAnswer = source;
        dialogs->saveAnswer = inst->path("desktop/out.pf");
        const auto check = [&](const QString &file) {
            const QVariantMap t = view->profileTransfer();
            QCOMPARE(t.value("file").toString(), file);
            QCOMPARE(t.value("name").toString(), QFileInfo(file).fileName());
            QCOMPARE(t.value("profile").toInt(), 1);
            QCOMPARE(t.value("readable").toBool(), readable);
            QCOMPARE(t.value("keys").toBool(), keys);
            QCOMPARE(t.value("lighting").toBool(), lighting);
            QCOMPARE(t.value("palette").toBool(), palette);
            QCOMPARE(t.value("pictures").toList(), pictures);
        };
        QVERIFY(view->loadProfile(1));
        check(source);
        QVERIFY(view->saveProfile(1));
        check(dialogs->saveAnswer);
    }

    void exportReplacesExistingTarget()
    {
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        dialogs->saveAnswer = inst->path("desktop/mine.pf");
        Installation::write(dialogs->saveAnswer, QByteArray(5000, 'x'));
        view->saveProfile(0);
        QCOMPARE(Installation::read(dialogs->saveAnswer), Installation::read(inst->profilePath(1)));
    }

    void failedExportKeepsExistingTarget_data()
    {
        QTest::addColumn<bool>("profileWritten");
        QTest::addColumn<bool>("readOnlyTarget");
        QTest::newRow("profile never written") << false << false;
        QTest::newRow("read-only folder") << true << true;
    }
    void failedExportKeepsExistingTarget()
    {
        QFETCH(bool, profileWritten);
        QFETCH(bool, readOnlyTarget);
        if (profileWritten)
            view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        const QString target = inst->path("desktop/mine.pf");
        Installation::write(target, "keep me");
        dialogs->saveAnswer = target;
        if (readOnlyTarget) {
            view->currentProfileSettings()->sync();
            ReadOnly guard(inst->dir.path(), inst->path("desktop"));
            view->saveProfile(0);
        } else {
            view->saveProfile(0);
        }
        QCOMPARE(Installation::read(target), QByteArray("keep me"));
        QCOMPARE(QDir(inst->path("desktop")).entryList(QDir::Files), QStringList{"mine.pf"});
    }

    void importReplacesProfile()
    {
        view->ui_21H_SetCurrentProfile(1);
        dialogs->openAnswer = inst->path("source.pf");
        QVERIFY(view->loadProfile(1));
        QCOMPARE(dialogs->asked.size(), 1);
        QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("open|Open File|")));
        QVERIFY(dialogs->asked.first().endsWith(QStringLiteral("|Profile(*.pf)")));
        QCOMPARE(Installation::read(inst->profilePath(2)), kSource);
        QCOMPARE(view->ui_88H_GetLEDType(), (QVariantList{"9", "9", "9", "9", "9", "9", "9"}));
        // The set keeps its order: the other profiles are the same files as before.
        view->ui_21H_SetCurrentProfile(2);
        QVERIFY(view->currentProfileSettings()->fileName().endsWith(QStringLiteral("p3.bin")));
    }

    void pendingWritesNeverLandOnImportedFile()
    {
        // Applied just before the import: still pending in the old settings object.
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->ui_30H_SetColor(ints({1, 2, 3}));
        dialogs->openAnswer = inst->path("source.pf");
        view->loadProfile(0);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Installation::read(inst->profilePath(1)), kSource);
        view.reset();
        QCOMPARE(Installation::read(inst->profilePath(1)), kSource);
    }

    void importedFileWithoutKeysReadsEmpty()
    {
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        Installation::write(inst->path("empty.pf"), "[other]\nx=1\n");
        dialogs->openAnswer = inst->path("empty.pf");
        view->loadProfile(0);
        QVERIFY(view->ui_88H_GetLEDType().isEmpty());
        QVERIFY(view->ui_B0H_GetColor().isEmpty());
        QCOMPARE(view->ui_92H_GetUserPicture(0).size(), 512);
        QCOMPARE(view->ui_92H_GetUserPicture(0).at(0).toInt(), 0);
    }

    void repeatedReplacementsAreAllSeen()
    {
        // Equal sizes written within one millisecond must not be taken for the old file.
        Installation::write(inst->path("a.pf"), "[color]\nledType=1, 1, 1, 1, 1, 1, 1\n");
        Installation::write(inst->path("b.pf"), "[color]\nledType=2, 2, 2, 2, 2, 2, 2\n");
        for (int round = 0; round < 40; ++round) {
            const bool a = round % 2 == 0;
            dialogs->openAnswer = inst->path(a ? "a.pf" : "b.pf");
            view->loadProfile(0);
            QCOMPARE(view->ui_88H_GetLEDType().value(0).toString(), QString(a ? "1" : "2"));
        }
    }

    void failedImportLosesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("pending");
        QTest::newRow("source missing") << "missing" << true;
        QTest::newRow("source is a folder") << "folder" << true;
        QTest::newRow("source unreadable") << "unreadable" << true;
        QTest::newRow("read-only folder") << "readonly" << false;
        QTest::newRow("read-only folder, writes pending") << "readonly" << true;
    }
    void failedImportLosesNothing()
    {
        QFETCH(QString, how);
        QFETCH(bool, pending);
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->ui_30H_SetColor(ints({4, 5, 6}));
        if (!pending)
            view->currentProfileSettings()->sync();
        else
            view->ui_30H_SetColor(ints({7, 8, 9})); // what the import finds still pending
        const QString source = inst->path("source.pf");
        dialogs->openAnswer = how == "missing" ? inst->path("nothing.pf")
                            : how == "folder"  ? inst->path("desktop")
                                               : source;
        // Told as nothing loaded: the scene keeps what its pages show.
        if (how == "unreadable") {
            ReadOnly guard(inst->dir.path(), source, false);
            QVERIFY(!view->loadProfile(0));
        } else if (how == "readonly") {
            ReadOnly guard(inst->dir.path(), settingDir());
            QVERIFY(!view->loadProfile(0));
        } else {
            QVERIFY(!view->loadProfile(0));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(view->ui_88H_GetLEDType(), ints({1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(view->ui_B0H_GetColor(), pending ? ints({7, 8, 9}) : ints({4, 5, 6}));
        view->currentProfileSettings()->sync();
        const QByteArray file = Installation::read(inst->profilePath(1));
        QVERIFY(file.contains("ledType=1, 2, 3, 4, 5, 6, 7"));
        QVERIFY(file.contains(pending ? "color=7, 8, 9" : "color=4, 5, 6"));
        QCOMPARE(QDir(settingDir()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"HWDef.bin", "p1.bin", "pD.bin"}));
    }

    void cancelledOrInvalidPositionTouchesNothing_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("dialogShown");
        QTest::newRow("cancelled") << 0 << true;
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("beyond the set") << 3 << false;
        QTest::newRow("far beyond") << 255 << false;
    }
    void cancelledOrInvalidPositionTouchesNothing()
    {
        QFETCH(int, position);
        QFETCH(bool, dialogShown);
        QVERIFY(!view->saveProfile(position));
        QVERIFY(!view->loadProfile(position));
        QVERIFY(view->profileTransfer().isEmpty());
        if (!dialogShown)
            view->resetProfile(position);
        QCOMPARE(dialogs->asked.size(), dialogShown ? 2 : 0);
        QCOMPARE(QDir(settingDir()).entryList(QDir::Files), (QStringList{"HWDef.bin", "pD.bin"}));
        QCOMPARE(QDir(inst->path("desktop")).entryList(QDir::Files), QStringList());
    }

    void resetFromDefault()
    {
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->resetProfile(0);
        QCOMPARE(dialogs->asked, QStringList());
        QCOMPARE(Installation::read(inst->profilePath(1)), kDefault);
        QCOMPARE(view->ui_88H_GetLEDType().value(1).toString(), QStringLiteral("63"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.reset();
        QCOMPARE(Installation::read(inst->profilePath(1)), kDefault);
    }

    void resetWithoutDefaultKeepsProfile()
    {
        QFile::remove(inst->path("modules/setting/pD.bin"));
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->resetProfile(0);
        QCOMPARE(view->ui_88H_GetLEDType(), ints({1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(Installation::read(inst->profilePath(1)).contains("ledType=1, 2, 3, 4, 5, 6, 7"));
    }

    void defaultLookup_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("list") << "color/ledType"
                              << QVariant(QStringList{"0", "63", "3", "0", "0", "0", "0"});
        QTest::newRow("missing key") << "color/none" << QVariant();
        QTest::newRow("empty key") << "" << QVariant();
    }
    void defaultLookup()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        const QVariant got = view->loadDefaultProfile(key);
        QCOMPARE(got.isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(got.toStringList(), expected.toStringList());
    }

    void defaultLookupWithoutFile()
    {
        QFile::remove(inst->path("modules/setting/pD.bin"));
        QVERIFY(view->loadDefaultProfile(QStringLiteral("color/ledType")).isNull());
        QVERIFY(!QFile::exists(inst->path("modules/setting/pD.bin")));
    }
};

QTEST_MAIN(TestViewProfiles)
#include "tst_view_profiles.moc"
