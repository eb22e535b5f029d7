// The device-settings slots against the simulated keyboard: what the keyboard receives and
// what the profile file holds.
#include "sim_view_fixture.h"

#include <QSettings>
#include <QtTest>

#include <thread>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// The value text of group/key as it stands in the file on disk.
QString fileValue(const QString &file, const QString &group, const QString &key)
{
    const QStringList lines = QString::fromUtf8(Installation::read(file)).split(QLatin1Char('\n'));
    QString section;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.size() - 2);
        else if (section == group && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("<absent>");
}

QVariantList ints(std::initializer_list<int> values)
{
    QVariantList out;
    for (int v : values)
        out.append(v);
    return out;
}

QVariantList filled(int count, const QVariant &value)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out.append(value);
    return out;
}

int commandsSent(const SimKeyboard &kb, uint8_t code)
{
    int n = 0;
    for (const auto &r : kb.reports())
        if (r.kind == SimKeyboard::ReportKind::SetFeature && r.bytes.size() > 1 && r.bytes[1] == code)
            ++n;
    return n;
}

} // namespace

class TestViewDevice : public QObject, protected SimViewFixture {
    Q_OBJECT

private:
    // The view hands its commands to the link's threads: once they ran, a read waits
    // until every earlier write has reached the keyboard; then the answers reach the view.
    void settle()
    {
        hid->drainDetached();
        uchar dummy = 0;
        hid->hid_84H_GetButtonSensitivity(dummy);
        QCoreApplication::sendPostedEvents();
    }
    // The current profile's file with every write so far on disk.
    QString flushedProfile(int n)
    {
        if (QSettings *s = view->currentProfileSettings())
            s->sync();
        return inst->profilePath(n);
    }

private slots:
    void init() { makeView(); }
    void cleanup() { releaseView(); }

    void colourScaling_data()
    {
        QTest::addColumn<QVariant>("component");
        QTest::addColumn<int>("keyboard");
        QTest::addColumn<QString>("stored");
        QTest::newRow("255") << QVariant(255) << 63 << "255";
        QTest::newRow("3") << QVariant(3) << 0 << "3";
        QTest::newRow("4") << QVariant(4) << 1 << "4";
        QTest::newRow("252") << QVariant(252) << 63 << "252";
        QTest::newRow("text 128") << QVariant(QStringLiteral("128")) << 32 << "128";
        QTest::newRow("double rounds") << QVariant(99.6) << 25 << "99.6";
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 0 << "abc";
    }
    void colourScaling()
    {
        QFETCH(QVariant, component);
        QFETCH(int, keyboard);
        QFETCH(QString, stored);
        QVariantList src = filled(21, 0);
        src[7] = component; // green of colour 2
        view->ui_30H_SetColor(src);
        settle();
        const auto palette = kb->profile(0).palette;
        QCOMPARE(int(palette[7]), keyboard);
        QCOMPARE(int(palette[6]), 0);
        const QString file = fileValue(flushedProfile(1), "color", "color");
        QCOMPARE(file.split(QStringLiteral(", ")).value(7), stored);
        QCOMPARE(file.split(QStringLiteral(", ")).size(), 21);
    }

    void shortColourListSendsZeros()
    {
        view->ui_30H_SetColor(ints({255, 255, 255}));
        settle();
        const auto palette = kb->profile(0).palette;
        QCOMPARE(int(palette[2]), 63);
        for (int i = 3; i < 64; ++i)
            QCOMPARE(int(palette[size_t(i)]), 0);
    }

    void keyMatrix()
    {
        QVariantList src = filled(256, 0);
        src[2 * 70] = 300;  // low byte of position 70, in the second half
        src[2 * 70 + 1] = 0x40;
        src[2 * 3] = QStringLiteral("4");
        view->ui_0C0DH_SetKeyMatrix(src);
        settle();
        const auto matrix = kb->profile(0).keyMatrix;
        QCOMPARE(int(matrix[140]), 44);
        QCOMPARE(int(matrix[141]), 0x40);
        QCOMPARE(int(matrix[6]), 4);
        const QString file = flushedProfile(1);
        QCOMPARE(fileValue(file, "keydefine0", "70"), QStringLiteral("300, 64"));
        QCOMPARE(fileValue(file, "keydefine0", "3"), QStringLiteral("4, 0"));
        QCOMPARE(fileValue(file, "keydefine0", "127"), QStringLiteral("0, 0"));
        QCOMPARE(view->getKeydefine(70), ints({300, 64}));
        QCOMPARE(view->getKeydefine(QStringLiteral("70")), ints({300, 64}));
    }

    // The scene sends all 128 keys from what it read; one of them another program (r5ctl
    // apply, a second session) changed since, and the user here did not.
    void keyMatrixKeepsAnotherProgramsKey()
    {
        QVariantList src = filled(256, 0);
        src[2 * 5] = 4; // position 5 = A
        view->ui_0C0DH_SetKeyMatrix(src);
        settle();
        for (int m = 0; m < 128; ++m)
            view->getKeydefine(m); // the page reads every key
        // Meanwhile the other program sets position 5 to B and position 9 to C.
        QVERIFY(Installation::write(inst->profilePath(1), QString::fromUtf8(Installation::read(inst->profilePath(1)))
                                                              .replace("5=4, 0", "5=5, 0")
                                                              .replace("9=0, 0", "9=6, 0")
                                                              .toUtf8()));
        // The user here changes position 7 only; the list still holds the old 5 and 9.
        src[2 * 7] = 7;
        view->ui_0C0DH_SetKeyMatrix(src);
        settle();
        const QString file = flushedProfile(1);
        QCOMPARE(fileValue(file, "keydefine0", "5"), QStringLiteral("5, 0"));
        QCOMPARE(fileValue(file, "keydefine0", "9"), QStringLiteral("6, 0"));
        QCOMPARE(fileValue(file, "keydefine0", "7"), QStringLiteral("7, 0"));
        // The keyboard gets what the file holds, not the stale keys.
        const auto matrix = kb->profile(0).keyMatrix;
        QCOMPARE(int(matrix[10]), 5);
        QCOMPARE(int(matrix[18]), 6);
        QCOMPARE(int(matrix[14]), 7);
        // A key the user here does change wins, whoever changed it before.
        src[2 * 5] = 8;
        view->ui_0C0DH_SetKeyMatrix(src);
        settle();
        QCOMPARE(fileValue(flushedProfile(1), "keydefine0", "5"), QStringLiteral("8, 0"));
    }

    void paletteAndPictureKeepAnotherProgramsChange()
    {
        view->ui_30H_SetColor(filled(21, 100));
        view->ui_12H_SetUserPicture(1, 255, filled(512, 3));
        QCOMPARE(view->ui_B0H_GetColor().size(), 21);
        QCOMPARE(view->ui_92H_GetUserPicture(1).size(), 512);
        QSettings other(inst->profilePath(1), QSettings::IniFormat);
        other.setValue("color/color", filled(21, 200));
        other.setValue("userPicture/1", filled(512, 9));
        other.sync();
        // The colour page applies: all five pictures stored, the palette sent again.
        view->ui_12H_SetUserPicture(1, 255, filled(512, 3));
        view->ui_30H_SetColor(filled(21, 100));
        settle();
        QCOMPARE(fileValue(flushedProfile(1), "color", "color").split(", ").value(0), QStringLiteral("200"));
        QCOMPARE(fileValue(flushedProfile(1), "userPicture", "1").split(", ").value(0), QStringLiteral("9"));
        QCOMPARE(int(kb->profile(0).palette[0]), 50);
    }

    void shortKeyMatrixReadsZeros()
    {
        kb->editProfile(0).keyMatrix.fill(0x77);
        view->ui_0C0DH_SetKeyMatrix(ints({5, 1, 6}));
        settle();
        const auto matrix = kb->profile(0).keyMatrix;
        QCOMPARE(int(matrix[0]), 5);
        QCOMPARE(int(matrix[2]), 6);
        QCOMPARE(int(matrix[3]), 0);
        QCOMPARE(int(matrix[255]), 0);
        QCOMPARE(fileValue(flushedProfile(1), "keydefine0", "1"), QStringLiteral("6, 0"));
        QCOMPARE(fileValue(flushedProfile(1), "keydefine0", "100"), QStringLiteral("0, 0"));
    }

    void keyMatrixGroupFollowsLayout()
    {
        makeView(3, 2);
        view->ui_0C0DH_SetKeyMatrix(filled(256, 1));
        QCOMPARE(fileValue(flushedProfile(1), "keydefine2", "0"), QStringLiteral("1, 1"));
        // A device check makes the layout 0: assignments of layout 2 are no longer seen.
        view->syncFW();
        settle();
        QCOMPARE(view->ui_80H_GetHWMode().toInt(), 0);
        QVERIFY(view->getKeydefine(0).isEmpty());
        view->ui_0C0DH_SetKeyMatrix(filled(256, 2));
        QCOMPARE(fileValue(flushedProfile(1), "keydefine0", "0"), QStringLiteral("2, 2"));
    }

    void userPicture()
    {
        QVariantList src;
        for (int p = 0; p < 128; ++p)
            src << (p == 9 ? 0x1FF : 1) << 255 << 3 << p * 2;
        view->ui_12H_SetUserPicture(2, 0, src);
        settle();
        const auto planes = kb->profile(0).pictures[2];
        QCOMPARE(int(planes[0][9]), 0xFF);
        QCOMPARE(int(planes[0][10]), 1);
        QCOMPARE(int(planes[1][9]), 63);
        QCOMPARE(int(planes[2][9]), 0);
        QCOMPARE(int(planes[3][100]), 50);
        QCOMPARE(commandsSent(*kb, 0x12), 4);
        QCOMPARE(fileValue(flushedProfile(1), "userPicture", "2").split(QStringLiteral(", ")).size(), 512);
        QCOMPARE(view->ui_92H_GetUserPicture(2).value(4 * 9 + 1).toInt(), 255);
    }

    void userPictureStoreOnly()
    {
        view->ui_12H_SetUserPicture(2, 255, filled(512, 200));
        settle();
        QCOMPARE(commandsSent(*kb, 0x12), 0);
        QCOMPARE(int(kb->profile(0).pictures[2][1][0]), 0);
        QCOMPARE(fileValue(flushedProfile(1), "userPicture", "2").split(QStringLiteral(", ")).size(), 512);
    }

    void shortUserPictureSendsZeros()
    {
        view->ui_12H_SetUserPicture(1, 0, ints({3, 252, 252, 252}));
        settle();
        const auto planes = kb->profile(0).pictures[1];
        QCOMPARE(int(planes[0][0]), 3);
        QCOMPARE(int(planes[1][0]), 63);
        QCOMPARE(int(planes[1][1]), 0);
        QCOMPARE(int(planes[0][127]), 0);
    }

    void storedPictureLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("kept");
        QTest::newRow("512") << 512 << true;
        QTest::newRow("384") << 384 << false;
        QTest::newRow("513") << 513 << false;
        QTest::newRow("absent") << 0 << false;
    }
    void storedPictureLength()
    {
        QFETCH(int, length);
        QFETCH(bool, kept);
        if (length > 0)
            view->currentProfileSettings()->setValue(QStringLiteral("userPicture/4"), filled(length, 7));
        const QVariantList got = view->ui_92H_GetUserPicture(4);
        QCOMPARE(got.size(), 512);
        QCOMPARE(got.at(511).toInt(), kept ? 7 : 0);
    }

    void currentProfileSwitch()
    {
        view->ui_21H_SetCurrentProfile(2);
        QCOMPARE(view->ui_A1H_GetCurrentProfile().toInt(), 2);
        settle();
        QCOMPARE(int(kb->currentProfile()), 2);
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        QCOMPARE(fileValue(flushedProfile(3), "color", "ledType"), QStringLiteral("1, 2, 3, 4, 5, 6, 7"));
        QVERIFY(!QFile::exists(inst->profilePath(1)));
    }

    void currentProfileAnswersAtOnceWhateverTheKeyboard()
    {
        kb->unplug();
        view->ui_21H_SetCurrentProfile(3);
        QCOMPARE(view->ui_A1H_GetCurrentProfile(), QVariant(3));
    }

    void profileBeyondTheSetTouchesNoFile()
    {
        view->ui_21H_SetCurrentProfile(5); // three profile files exist
        QVERIFY(!view->currentProfileSettings());
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->ui_30H_SetColor(filled(21, 8));
        view->ui_0C0DH_SetKeyMatrix(filled(256, 1));
        view->ui_12H_SetUserPicture(0, 255, filled(512, 1));
        view->storeLedTypeFromDevice(ints({1, 1, 1, 1, 1, 1, 1}));
        view->syncLed();
        settle();
        QCOMPARE(QDir(inst->path("modules/setting")).entryList(QDir::Files), QStringList{"HWDef.bin"});
        QVERIFY(view->ui_88H_GetLEDType().isEmpty());
        QVERIFY(view->ui_B0H_GetColor().isEmpty());
        QCOMPARE(view->ui_92H_GetUserPicture(0), filled(512, 0));
        QVERIFY(view->getKeydefine(0).isEmpty());
        // The keyboard is still told.
        QCOMPARE(int(kb->profile(5).ledType[0]), 1);
    }

    void ledType()
    {
        view->ui_08H_SetLEDType(0x33, 63, 7, 1, 4, 0xA5, 0x5A);
        settle();
        const auto led = kb->profile(0).ledType;
        QCOMPARE(std::vector<int>(led.begin(), led.end()), (std::vector<int>{0x33, 63, 7, 1, 4, 0xA5, 0x5A}));
        QCOMPARE(view->ui_88H_GetLEDType(), ints({0x33, 63, 7, 1, 4, 0xA5, 0x5A}));
    }

    void settersWriteProfileWithoutKeyboard()
    {
        kb->unplug();
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->ui_30H_SetColor(filled(21, 40));
        const QString file = flushedProfile(1);
        QCOMPARE(fileValue(file, "color", "ledType"), QStringLiteral("1, 2, 3, 4, 5, 6, 7"));
        QCOMPARE(fileValue(file, "color", "color").split(QStringLiteral(", ")).size(), 21);
    }

    void gettersAnswerFromProfileWithoutTraffic()
    {
        Installation::write(inst->profilePath(1),
                            "[color]\nledType=1, 2, 3, 4, 5, 6, 7\ncolor=" + QByteArray("9, ").repeated(20) + "9\n"
                            "[keydefine0]\n5=4, 0\n");
        view.reset();
        makeViewKeepingFiles();
        kb->clearReports();
        QCOMPARE(view->ui_88H_GetLEDType(),
                 (QVariantList{"1", "2", "3", "4", "5", "6", "7"}));
        QCOMPARE(view->ui_B0H_GetColor().size(), 21);
        QCOMPARE(view->getKeydefine(5), (QVariantList{"4", "0"}));
        QCOMPARE(view->ui_92H_GetUserPicture(0).size(), 512);
        QCOMPARE(view->ui_A1H_GetCurrentProfile(), QVariant(0));
        QCOMPARE(view->ui_81H_GetReportRate(), QVariant(0));
        QCOMPARE(view->ui_80H_GetHWMode(), QVariant(0));
        QVERIFY(kb->reports().empty());
    }

    void reportRateOnlyForDeviceOne()
    {
        view->ui_01H_SetReportRate(8);
        QCOMPARE(fileValue(flushedProfile(1), "sensor", "reportRate_R6"), QStringLiteral("<absent>"));
        hid->swichCurDevice(1);
        view->ui_01H_SetReportRate(8);
        QCOMPARE(fileValue(flushedProfile(1), "sensor", "reportRate_R6"), QStringLiteral("8"));
        QCOMPARE(view->ui_81H_GetReportRate(), QVariant(0));
        hid->stopListener();
    }

    void syncLedStoresKeyboardColoursTimesFour()
    {
        auto &p = kb->editProfile(0);
        p.palette.fill(0);
        p.palette[0] = 63;
        p.palette[20] = 1;
        p.palette[21] = 63; // beyond the seven colours
        p.ledType = {5, 40, 2, 1, 3, 0x21, 0x12};
        view->syncLed();
        settle();
        const QString file = flushedProfile(1);
        const QStringList colours = fileValue(file, "color", "color").split(QStringLiteral(", "));
        QCOMPARE(colours.size(), 21);
        QCOMPARE(colours.first(), QStringLiteral("252"));
        QCOMPARE(colours.last(), QStringLiteral("4"));
        QCOMPARE(fileValue(file, "color", "ledType"), QStringLiteral("5, 40, 2, 1, 3, 33, 18"));
    }

    // Every start syncs the lighting: a profile that holds the keyboard's already is not
    // replaced (the other programs would read it again), one that differs is.
    void syncLedReplacesTheProfileOnlyWhenItDiffers()
    {
        auto &p = kb->editProfile(0);
        p.palette.fill(10);
        p.ledType = {5, 40, 2, 1, 3, 0, 0};
        view->syncLed();
        settle();
        const QString file = flushedProfile(1);
        const auto inode = [&file] {
            struct stat st {};
            return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t synced = inode();
        QVERIFY(synced != 0);
        view->syncLed();
        settle();
        QCOMPARE(inode(), synced);

        kb->editProfile(0).ledType[1] = 41;
        view->syncLed();
        settle();
        QVERIFY(inode() != synced);
        QCOMPARE(fileValue(flushedProfile(1), "color", "ledType"), QStringLiteral("5, 41, 2, 1, 3, 0, 0"));
        QCOMPARE(fileValue(file, "color", "color").split(QStringLiteral(", ")).value(0), QStringLiteral("40"));
    }

    // LOAD of a file that holds lighting: when the profile is (or becomes) current, the
    // keyboard gets the file's keys, lighting, palette and pictures, and the profile keeps
    // them, rather than the keyboard's older lighting being read back over them.
    void loadedFileReachesTheKeyboard_data()
    {
        QTest::addColumn<int>("current"); // the profile current while loading
        QTest::addColumn<int>("loaded");
        QTest::newRow("into the current profile") << 0 << 0;
        QTest::newRow("into another, then switched to") << 0 << 2;
        QTest::newRow("into the current profile, not the first") << 1 << 1;
    }
    void loadedFileReachesTheKeyboard()
    {
        QFETCH(int, current);
        QFETCH(int, loaded);
        QByteArray picture = "0, 1, 2, 3";
        for (int p = 1; p < 128; ++p)
            picture += ", 0, 40, 80, 120";
        Installation::write(inst->path("desktop/mine.pf"),
                            "[color]\nledType=7, 50, 3, 1, 2, 0, 0\ncolor=" + QByteArray("200, ").repeated(20) + "200\n"
                            "[keydefine0]\n5=226, 48\n[userPicture]\n1=" + picture + "\n");
        for (int p = 0; p < 3; ++p) {
            auto &k = kb->editProfile(p);
            k.ledType = {1, 10, 1, 0, 0, 0, 0};
            k.palette.fill(5);
        }
        auto d = std::make_unique<ScriptedDialogs>();
        d->openAnswer = inst->path("desktop/mine.pf");
        view->setDialogs(std::move(d));
        view->ui_21H_SetCurrentProfile(current);
        settle();

        QVERIFY(view->loadProfile(loaded));
        // What the scene does after a LOAD of the current profile, or at the next switch.
        view->ui_21H_SetCurrentProfile(loaded);
        view->syncLed();
        settle();

        const SimKeyboard::Profile on = kb->profile(loaded);
        QCOMPARE(std::vector<int>(on.ledType.begin(), on.ledType.end()), (std::vector<int>{7, 50, 3, 1, 2, 0, 0}));
        QCOMPARE(int(on.palette[0]), 50);
        QCOMPARE(int(on.palette[20]), 50);
        QCOMPARE(int(on.keyMatrix[10]), 226);
        QCOMPARE(int(on.keyMatrix[11]), 48);
        QCOMPARE(int(on.pictures[1][2][1]), 20); // green of position 1
        const QString file = flushedProfile(loaded + 1);
        QCOMPARE(fileValue(file, "color", "ledType"), QStringLiteral("7, 50, 3, 1, 2, 0, 0"));
        QCOMPARE(fileValue(file, "color", "color").split(QStringLiteral(", ")).value(0), QStringLiteral("200"));
        QCOMPARE(view->writeFailuresTold(), 0);

        // Sent once: later syncs read the keyboard again, as before.
        kb->editProfile(loaded).ledType[1] = 33;
        view->syncLed();
        settle();
        QCOMPARE(fileValue(flushedProfile(loaded + 1), "color", "ledType"), QStringLiteral("7, 33, 3, 1, 2, 0, 0"));
    }

    // RESET is the same for the installed defaults: the keyboard gets their lighting, and
    // the profile keeps it.
    void resetReachesTheKeyboard()
    {
        Installation::write(inst->path("modules/setting/pD.bin"),
                            "[color]\nledType=2, 40, 5, 0, 3, 0, 0\ncolor=" + QByteArray("100, ").repeated(20) + "100\n");
        kb->editProfile(0).ledType = {1, 10, 1, 0, 0, 0, 0};
        view->ui_08H_SetLEDType(1, 10, 1, 0, 0, 0, 0);
        settle();
        view->resetProfile(0);
        // What the scene does after a RESET of the current profile.
        view->ui_21H_SetCurrentProfile(0);
        view->syncLed();
        settle();
        const SimKeyboard::Profile on = kb->profile(0);
        QCOMPARE(std::vector<int>(on.ledType.begin(), on.ledType.end()), (std::vector<int>{2, 40, 5, 0, 3, 0, 0}));
        QCOMPARE(int(on.palette[0]), 25);
        QCOMPARE(fileValue(flushedProfile(1), "color", "ledType"), QStringLiteral("2, 40, 5, 0, 3, 0, 0"));
    }

    void syncLedWithoutAnswerKeepsProfile()
    {
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->ui_30H_SetColor(filled(21, 100));
        settle();
        kb->unplug();
        view->syncLed();
        settle();
        QCOMPARE(view->ui_88H_GetLEDType(), ints({1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(view->ui_B0H_GetColor(), filled(21, 100));
    }

    void syncFW()
    {
        kb->setCurrentProfile(2);
        view->ui_21H_SetCurrentProfile(0);
        settle();
        kb->setCurrentProfile(2);
        view->syncFW();
        settle();
        QCOMPARE(view->ui_A1H_GetCurrentProfile(), QVariant(2));
        QCOMPARE(view->layoutType(), uchar(0));
        // A failed query is no answer: the view keeps the profile it knew.
        kb->unplug();
        view->syncFW();
        settle();
        QCOMPARE(view->ui_A1H_GetCurrentProfile(), QVariant(2));
    }

    void firmwareVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<QString>("text");
        QTest::newRow("01.02") << 0x0102 << true << "01.02";
        QTest::newRow("1A.0F") << 0x1A0F << true << "1A.0F";
        QTest::newRow("zero") << 0 << true << "unknown";
        QTest::newRow("no keyboard") << 0x0102 << false << "unknown";
    }
    void firmwareVersion()
    {
        QFETCH(int, version);
        QFETCH(bool, plugged);
        QFETCH(QString, text);
        kb->setFirmwareVersion(uint16_t(version));
        if (!plugged)
            kb->unplug();
        // The version is read at a device check, in the background, once a discovery
        // found the keyboard.
        QCOMPARE(view->ui_80H_GetFWVersion(), QStringLiteral("unknown"));
        view->setKeyboardPresence(0, QStringLiteral("R5-UDOROVIV"), "test");
        view->syncFW();
        settle();
        QCOMPARE(view->ui_80H_GetFWVersion(), text);
    }

    void keyboardModeChangesFirstOptionOnly()
    {
        kb->setKeyboardOptions({0, 5, 7});
        QCOMPARE(view->ui_82H_GetKeyboardMode(), QVariant(0));
        view->ui_02H_SetKeyboardMode(1);
        settle();
        QCOMPARE(kb->keyboardOptions(), (std::array<uint8_t, 3>{1, 5, 7}));
        QCOMPARE(view->ui_82H_GetKeyboardMode(), QVariant(1));
    }

    void keyboardModeNotSentWithoutAnswer()
    {
        makeView(3, 0, Fault{FaultyCommandBackend::Fault::Unanswered, 0x82});
        kb->setKeyboardOptions({0, 5, 7});
        view->ui_02H_SetKeyboardMode(1);
        settle();
        QCOMPARE(commandsSent(*kb, 0x02), 0);
        QCOMPARE(kb->keyboardOptions(), (std::array<uint8_t, 3>{0, 5, 7}));
        QCOMPARE(view->ui_82H_GetKeyboardMode(), QVariant(0));
    }

    void sensitivityAndRecovery()
    {
        view->ui_04H_SetButtonSensitivity(9);
        settle();
        QCOMPARE(int(kb->sensitivity()), 9);
        // What the keyboard said last; the fresh answer follows.
        QCOMPARE(view->ui_84H_GetButtonSensitivity(), QVariant(0));
        settle();
        QCOMPARE(view->ui_84H_GetButtonSensitivity(), QVariant(9));
        view->ui_13H_SetRecoveryData();
        settle();
        QCOMPARE(kb->recoveryCount(), 1);
    }

    void keyMatrixFromKeyboard()
    {
        auto &p = kb->editProfile(0);
        for (int i = 0; i < 256; ++i)
            p.keyMatrix[size_t(i)] = uint8_t(255 - i);
        QCOMPARE(view->ui_8C8DH_GetKeyMatrix(), filled(256, 0)); // nothing read yet
        settle();
        const QVariantList got = view->ui_8C8DH_GetKeyMatrix();
        QCOMPARE(got.size(), 256);
        QCOMPARE(got.at(0), QVariant(255));
        QCOMPARE(got.at(128), QVariant(127));
        QCOMPARE(got.at(255), QVariant(0));
    }

    void lightingEventFromAnotherThreadIsHandedOver()
    {
        std::thread t([this] { view->storeLedTypeFromDevice(ints({9, 8, 7, 6, 5, 4, 3})); });
        t.join();
        QVERIFY(view->ui_88H_GetLEDType().isEmpty()); // not written from the foreign thread
        QTRY_COMPARE(view->ui_88H_GetLEDType(), ints({9, 8, 7, 6, 5, 4, 3}));
    }

    void withoutDeviceLink()
    {
        view->hidLink = nullptr;
        view->ui_08H_SetLEDType(1, 2, 3, 4, 5, 6, 7);
        view->ui_02H_SetKeyboardMode(1);
        view->syncLed();
        view->syncFW();
        settle();
        QCOMPARE(view->ui_80H_GetFWVersion(), QStringLiteral("unknown"));
        QCOMPARE(view->ui_8C8DH_GetKeyMatrix(), filled(256, 0));
        QCOMPARE(view->ui_88H_GetLEDType(), ints({1, 2, 3, 4, 5, 6, 7}));
        view->hidLink = hid.get();
    }

private:
    void makeViewKeepingFiles()
    {
        view = std::make_unique<myQQuickView>();
        view->hidLink = hid.get();
    }
};

QTEST_MAIN(TestViewDevice)
#include "tst_view_device.moc"
