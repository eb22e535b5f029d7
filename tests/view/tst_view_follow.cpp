// The window follows the other programs on the keyboard and the data folder: a profile
// another program made current, and data files another program changed; its own writes
// are no news to it.
#include "store/atomic_file.h"
#include "view/data_follower.h"
#include "view/myqquickview.h"
#include "view_test_support.h"

#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

class TestViewFollow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void profileMadeCurrentElsewhereIsFollowed();
    void profileBeyondTheSetIsNotFollowed();
    void changedProfileIsReadAgain();
    void ownWritesAreNoNews();
    void settingsAndMacrosChangedElsewhere();

private:
    std::unique_ptr<Installation> inst;
    std::unique_ptr<myQQuickView> view;
    std::unique_ptr<DataFollower> follower;
    QTemporaryDir runtime;
    QStringList *warnings = nullptr; // owned by the view
};

void TestViewFollow::init()
{
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    inst = std::make_unique<Installation>(3);
    QDir().mkpath(inst->path("modules/macro"));
    QVERIFY(Installation::write(inst->path("modules/setting/pD.bin"), "[color]\nledType=0, 63, 3, 0, 0, 0, 0\n"));
    view = std::make_unique<myQQuickView>();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    warnings = &dialogs->warnings;
    view->setDialogs(std::move(dialogs));
    follower = std::make_unique<DataFollower>(view.get(), inst->path("modules"));
    QVERIFY(follower->isActive());
}

void TestViewFollow::cleanup()
{
    follower.reset();
    view.reset();
    inst.reset();
}

void TestViewFollow::profileMadeCurrentElsewhereIsFollowed()
{
    QCOMPARE(int(view->currentProfileIndex()), 0);
    QCOMPARE(QProcess::execute(QStringLiteral(NOTICE_WRITER), {"2"}), 0);
    QTRY_COMPARE(int(view->currentProfileIndex()), 2);
    // From then on the view's settings are the ones of that profile.
    view->ui_08H_SetLEDType(1, 2, 3, 0, 0, 0, 0);
    QCOMPARE(QSettings(inst->profilePath(3), QSettings::IniFormat).value("color/ledType").toStringList().value(1),
             QStringLiteral("2"));
    QVERIFY(!QFileInfo::exists(inst->profilePath(1)));
}

void TestViewFollow::profileBeyondTheSetIsNotFollowed()
{
    QCOMPARE(QProcess::execute(QStringLiteral(NOTICE_WRITER), {"7"}), 0); // 3 profiles here
    QTest::qWait(300);
    QCOMPARE(int(view->currentProfileIndex()), 0);
}

void TestViewFollow::changedProfileIsReadAgain()
{
    view->ui_08H_SetLEDType(1, 1, 1, 1, 1, 1, 1);
    QCOMPARE(view->ui_88H_GetLEDType().value(0).toInt(), 1);
    QSignalSpy outside(follower.get(), &DataFollower::changedOutside);
    // Another program replaces the file, as every program here writes: a new file renamed
    // over the old one, with the same size here, and a time apart from the old one's even
    // within one tick of the file system's clock.
    const QFileInfo before(inst->profilePath(1));
    const QString other = inst->path("modules/setting/.other");
    QVERIFY(Installation::write(other, "[color]\nledType=9, 9, 9, 9, 9, 9, 9\n"));
    QVERIFY(markReplaced(other, before.size(), before.lastModified()));
    QVERIFY(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(inst->profilePath(1)).constData()) == 0);
    QTRY_COMPARE(outside.count(), 1);
    QCOMPARE(outside.at(0).at(0).toString(), inst->profilePath(1));
    QCOMPARE(view->ui_88H_GetLEDType().value(0).toInt(), 9);
}

void TestViewFollow::ownWritesAreNoNews()
{
    QSignalSpy outside(follower.get(), &DataFollower::changedOutside);
    view->ui_08H_SetLEDType(3, 3, 3, 3, 3, 3, 3);
    view->saveApConfig({1, 2, 3});
    view->resetProfile(1);
    QTest::qWait(400);
    QCOMPARE(*warnings, QStringList());
    QCOMPARE(outside.count(), 0);
}

void TestViewFollow::settingsAndMacrosChangedElsewhere()
{
    QSignalSpy outside(follower.get(), &DataFollower::changedOutside);
    QVERIFY(Installation::write(inst->path("modules/setting/apConfig.bin"), "[common]\ntotal=1\n0=5\n"));
    QTRY_COMPARE(outside.count(), 1);
    QCOMPARE(view->loadApConfig(), (QVariantList{QStringLiteral("5")}));
    QVERIFY(Installation::write(inst->path("modules/macro/New.bin"), "[config]\nindex=3\n"));
    QTRY_COMPARE(outside.count(), 2);
    QVERIFY(QFile::remove(inst->path("modules/macro/New.bin")));
    QTRY_COMPARE(outside.count(), 3);
}

QTEST_MAIN(TestViewFollow)
#include "tst_view_follow.moc"
