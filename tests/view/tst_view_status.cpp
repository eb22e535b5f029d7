// The keyboard's state as the view keeps it for the scene, writes the keyboard did not
// take told once per run of failures (also when the read-back differs from what was
// sent) and again after a plug or unplug, a profile switch the keyboard did not take, the
// mode read after a set, and why a rename was refused.
#include "sim_view_fixture.h"

#include "device/device_owner.h"

#include <QPointer>
#include <QtTest>

#include <cerrno>

namespace {

// The simulated keyboard as a keyboard on USB looks to the link: a backend that does not
// say it is simulated.
class UsbLookingBackend final : public HidBackend {
public:
    explicit UsbLookingBackend(std::unique_ptr<HidBackend> inner) : inner_(std::move(inner)) {}
    std::vector<HidDeviceInfo> enumerate(uint16_t v, uint16_t p) override { return inner_->enumerate(v, p); }
    std::unique_ptr<HidDevice> openPath(const std::string &path) override { return inner_->openPath(path); }
    std::string lockFile(const std::string &path) const override { return inner_->lockFile(path); }
    int probeAccess(const std::string &path) const override { return inner_->probeAccess(path); }

private:
    std::unique_ptr<HidBackend> inner_;
};

QVariantList filled(int count, int value)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out.append(value);
    return out;
}

// Hands the link's write outcomes to the view on the GUI thread, as the window does.
class WriteOutcomes final : public DeviceOwner {
public:
    QPointer<myQQuickView> view;
    QObject context;
    void deviceLightingEvent(const QVariantList &) override {}
    void deviceWriteDone(unsigned char code, bool ok) override
    {
        QPointer<myQQuickView> v = view;
        QMetaObject::invokeMethod(
            &context,
            [v, code, ok] {
                if (v)
                    v->keyboardWriteDone(code, ok);
            },
            Qt::QueuedConnection);
    }
};

} // namespace

class TestViewStatus : public QObject, protected SimViewFixture {
    Q_OBJECT

private:
    // Every read-back posted so far has ended, and its outcome reached the view.
    void settle()
    {
        hid->drainDetached();
        QCoreApplication::processEvents();
        QTest::qWait(myQQuickView::kWriteFailureGatherMs + 100);
    }

    WriteOutcomes outcomes;

    // A view whose link reports write outcomes, on a keyboard that is on `profile`, which
    // the view has read from it.
    void makeWiredView(int profile, std::optional<Fault> fault = std::nullopt)
    {
        makeView(5, 0, fault);
        kb->setCurrentProfile(uint8_t(profile));
        outcomes.view = view.get();
        hid->owner = &outcomes;
        view->syncFW();
        settle();
        QCOMPARE(int(view->currentProfileIndex()), profile);
    }
    // What the link sent so far has ended, and its outcomes reached the view: a read waits
    // for the writes before it.
    void settleLink()
    {
        bool done = false;
        hid->runDetached([this] { uchar p = 0; hid->readCurrentProfile(p); }, view.get(), [&done] { done = true; });
        QTRY_VERIFY(done);
        settle();
    }

private slots:
    void cleanup()
    {
        if (hid)
            hid->owner = nullptr;
        releaseView();
    }

    // A switch the keyboard did not take leaves the view (the bar, the pages, the other
    // programs) on the profile the keyboard is on, and is told; one it took moves it.
    void profileSwitchFollowsTheKeyboard_data()
    {
        QTest::addColumn<bool>("unplugged");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("told");
        QTest::newRow("taken") << false << 4 << 4 << 0;
        QTest::newRow("unplugged") << true << 4 << 2 << 1;
        QTest::newRow("unplugged, to the keyboard's own") << true << 2 << 2 << 1;
    }
    void profileSwitchFollowsTheKeyboard()
    {
        QFETCH(bool, unplugged);
        QFETCH(int, asked);
        QFETCH(int, expected);
        QFETCH(int, told);
        makeWiredView(2);
        if (unplugged) {
            kb->unplug();
            view->setKeyboardPresence(ENODEV, QStringLiteral("R5-UDOROVIV"), "test");
        }
        view->ui_21H_SetCurrentProfile(asked);
        settleLink();
        QCOMPARE(int(view->currentProfileIndex()), expected);
        QCOMPARE(view->keyboardStatus().value("profile").toInt(), expected);
        QCOMPARE(view->writeFailuresTold(), told);
    }

    // The profile the keyboard confirmed last is the one kept: a switch it took, then one
    // it did not.
    void failedSwitchGoesBackToTheLastTaken()
    {
        makeWiredView(0);
        view->ui_21H_SetCurrentProfile(3);
        settleLink();
        QCOMPARE(int(kb->currentProfile()), 3);
        kb->unplug();
        view->ui_21H_SetCurrentProfile(1);
        view->ui_21H_SetCurrentProfile(4);
        settleLink();
        QCOMPARE(int(view->currentProfileIndex()), 3);
    }

    // The user's switch: the view (the pages, the status, the other programs) stays on the
    // keyboard's profile until the keyboard took the new one; then it moves, or it stays
    // and the failure is told.
    void userSwitchWaitsForTheKeyboard_data()
    {
        QTest::addColumn<QString>("keyboard");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("told");
        QTest::newRow("takes it") << "answers" << 4 << 0;
        QTest::newRow("hung, then fails") << "hangs" << 2 << 1;
        QTest::newRow("unplugged") << "unplugged" << 2 << 1;
    }
    void userSwitchWaitsForTheKeyboard()
    {
        QFETCH(QString, keyboard);
        QFETCH(int, expected);
        QFETCH(int, told);
        makeWiredView(2);
        if (keyboard == QLatin1String("hangs"))
            kb->setFeatureHang(SimKeyboard::kHangUntilReleased);
        if (keyboard == QLatin1String("unplugged")) {
            kb->unplug();
            view->setKeyboardPresence(ENODEV, QStringLiteral("R5-UDOROVIV"), "test");
        }
        QCOMPARE(view->switchProfile(4), false);
        if (keyboard == QLatin1String("hangs")) {
            QVERIFY(kb->waitForHungTransfers(1, std::chrono::seconds(10)));
            QCoreApplication::processEvents();
        }
        // Not taken yet: what is applied now goes to the profile the keyboard is on.
        QCOMPARE(int(view->currentProfileIndex()), 2);
        QCOMPARE(view->keyboardStatus().value("profile").toInt(), 2);
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->currentProfileSettings()->sync();
        QVERIFY(Installation::read(inst->profilePath(3)).contains("ledType=1, 2, 3, 4, 5, 6, 7"));
        QVERIFY(!Installation::read(inst->profilePath(5)).contains("ledType=1, 2, 3, 4, 5, 6, 7"));
        if (keyboard == QLatin1String("hangs"))
            kb->setFeatureHang(std::chrono::milliseconds(0));
        settleLink();
        QCOMPARE(int(view->currentProfileIndex()), expected);
        QCOMPARE(view->keyboardStatus().value("profile").toInt(), expected);
        QCOMPARE(view->writeFailuresTold(), told);
    }

    // Told once for a run of failures, and once more after the keyboard was plugged in
    // again (or unplugged), with no write that worked in between.
    void writeFailureToldAgainAfterAReplug()
    {
        makeView();
        view->setKeyboardPresence(0, QStringLiteral("R5-UDOROVIV"), "test");
        view->keyboardWriteDone(0x08, false);
        settle();
        QCOMPARE(view->writeFailuresTold(), 1);
        view->setKeyboardPresence(ENODEV, QStringLiteral("R5-UDOROVIV"), "test");
        view->keyboardWriteDone(0x08, false);
        settle();
        QCOMPARE(view->writeFailuresTold(), 2);
        view->keyboardWriteDone(0x08, false);
        settle();
        QCOMPARE(view->writeFailuresTold(), 2);
        view->setKeyboardPresence(0, QStringLiteral("R5-UDOROVIV"), "test");
        view->keyboardWriteDone(0x30, false);
        settle();
        QCOMPARE(view->writeFailuresTold(), 3);
    }

    void presence_data()
    {
        QTest::addColumn<int>("access");
        QTest::addColumn<QString>("state");
        QTest::newRow("usable") << 0 << "connected";
        QTest::newRow("no rights") << int(EACCES) << "denied";
        QTest::newRow("gone") << int(ENODEV) << "absent";
    }
    void presence()
    {
        QFETCH(int, access);
        QFETCH(QString, state);
        makeView();
        view->setKeyboardPresence(0, QStringLiteral("R5-UDOROVIV"), "test");
        view->setKeyboardDetails(QStringLiteral("01.02"), 1, 1);
        view->setKeyboardPresence(access, QStringLiteral("R5-UDOROVIV"), "test");
        const QVariantMap status = view->keyboardStatus();
        QCOMPARE(status.value("state").toString(), state);
        QCOMPARE(status.value("model").toString(), QStringLiteral("R5-UDOROVIV"));
        // What the keyboard reported holds only while it stays there.
        const bool kept = state == QLatin1String("connected");
        QCOMPARE(status.value("firmware").toString(), kept ? QStringLiteral("01.02") : QString());
        QCOMPARE(status.value("keyboardMode").toInt(), kept ? 1 : -1);
        QCOMPARE(status.value("profile").toInt(), 0);
    }

    // The scene is told when the keyboard is a simulated one, and only then.
    void simulatedKeyboardSaysSo_data()
    {
        QTest::addColumn<bool>("simulated");
        QTest::addColumn<int>("access");
        QTest::newRow("simulated") << true << 0;
        QTest::newRow("simulated, unplugged") << true << int(ENODEV);
        QTest::newRow("on USB") << false << 0;
    }
    void simulatedKeyboardSaysSo()
    {
        QFETCH(bool, simulated);
        QFETCH(int, access);
        makeView();
        if (!simulated) {
            hid->setBackend(std::make_unique<UsbLookingBackend>(std::make_unique<SimHidBackend>(kb)));
            hid->buildDeviceList(readDeviceTable(paths::deviceTable(), {}));
        }
        view->setKeyboardPresence(access, QStringLiteral("R5-UDOROVIV"), "test");
        const QVariantMap status = view->keyboardStatus();
        QCOMPARE(status.value("state").toString(), access == 0 ? QStringLiteral("connected") : QStringLiteral("absent"));
        QVERIFY(status.contains("simulated"));
        QCOMPARE(status.value("simulated").toBool(), simulated);
    }

    // Told once for a run of failures; a write that works makes the next failure told.
    void writeFailureToldOncePerRun()
    {
        makeView();
        view->keyboardWriteDone(0x30, false);
        view->keyboardWriteDone(0x08, false);
        settle();
        QCOMPARE(view->writeFailuresTold(), 1);
        view->keyboardWriteDone(0x0C, false);
        view->keyboardWriteDone(0x21, false);
        settle();
        QCOMPARE(view->writeFailuresTold(), 1);
        view->keyboardWriteDone(0x21, true);
        view->keyboardWriteDone(0x21, false);
        settle();
        QCOMPARE(view->writeFailuresTold(), 2);
    }

    // A write whose read-back differs is a failure; one the keyboard keeps is not.
    void readBack_data()
    {
        QTest::addColumn<int>("forgotten");
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("told");
        QTest::newRow("key matrix kept") << 0 << 0 << 0;
        QTest::newRow("key matrix forgotten") << 0x0C << 0 << 1;
        QTest::newRow("palette kept") << 0 << 1 << 0;
        QTest::newRow("palette forgotten") << 0x30 << 1 << 1;
        QTest::newRow("picture kept") << 0 << 2 << 0;
        QTest::newRow("picture forgotten") << 0x12 << 2 << 1;
        QTest::newRow("palette forgotten, key matrix written") << 0x30 << 0 << 0;
    }
    void readBack()
    {
        QFETCH(int, forgotten);
        QFETCH(int, which);
        QFETCH(int, told);
        // 0: a keyboard that keeps everything.
        std::optional<Fault> fault;
        if (forgotten)
            fault = Fault{FaultyCommandBackend::Fault::Forgotten, uint8_t(forgotten)};
        makeView(3, 0, fault);
        if (which == 0)
            view->ui_0C0DH_SetKeyMatrix(filled(256, 7));
        else if (which == 1)
            view->ui_30H_SetColor(filled(21, 200));
        else
            view->ui_12H_SetUserPicture(2, 0, filled(512, 100));
        settle();
        QCOMPARE(view->writeFailuresTold(), told);
    }

    void modeReadAfterASet()
    {
        makeView();
        kb->setKeyboardOptions({0, 5, 7});
        view->ui_02H_SetKeyboardMode(1);
        // The set and its read-back run on the link's threads; the view knows once they did.
        settle();
        QCOMPARE(view->readKeyboardMode().toInt(), 1);
        QCOMPARE(view->keyboardStatus().value("keyboardMode").toInt(), 1);
        // A read without an answer tells nothing: the mode last reported stays.
        kb->unplug();
        QCOMPARE(view->readKeyboardMode().toInt(), 1);
        settle();
        QCOMPARE(view->readKeyboardMode().toInt(), 1);
    }

    void renameRefusals()
    {
        makeView();
        view->initMacroIni(2);
        const QStringList files = view->getMacroIniNames();
        QCOMPARE(files.size(), 2);
        const QString first = files.at(0).chopped(4), second = files.at(1).chopped(4);
        QCOMPARE(view->renameMacro(first, second), QStringLiteral("taken"));
        QCOMPARE(view->renameMacro(first, QStringLiteral("a/b")), QStringLiteral("badName"));
        QCOMPARE(view->renameMacro(first, QString(300, QLatin1Char('x'))), QStringLiteral("tooLong"));
        QCOMPARE(view->renameMacro(first, QStringLiteral("Mine")), QString());
        QVERIFY(view->getMacroIniNames().contains(QStringLiteral("Mine.bin")));
    }
};

QTEST_MAIN(TestViewStatus)
#include "tst_view_status.moc"
