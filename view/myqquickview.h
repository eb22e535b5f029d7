#pragma once
// The QML host and the scene's whole programming interface ("ui_View"). The slot bodies
// live in one file per concern: myqquickview.cpp (host, scene calls), _device.cpp
// (device settings), _sound.cpp, _profiles.cpp, _store.cpp (settings, hardware
// definition, languages), _macro.cpp (macro library and download).
#include "sound/sound_channel.h"
#include "store/profile_content.h"
#include "store/seen_values.h"
#include "view/dialogs.h"
#include "view/keyboard_status.h"
#include "view/qt_translation.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QQuickWidget>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class AutoSwitchHost;
class Hid_Thread;
class QSettings;

// Makes player `index` (0 to 4); null when the machine cannot play sound.
using SoundChannelFactory = std::function<std::unique_ptr<SoundChannel>(int index)>;

class myQQuickView : public QQuickWidget {
    Q_OBJECT
public:
    explicit myQQuickView(QWidget *parent = nullptr);
    ~myQQuickView() override;

    Hid_Thread *hidLink = nullptr;

    // Called by the input-capture callbacks; they only queue a call into the scene.
    void detectKeyboard(bool isDown, uchar usbCode);
    void detectMouse(bool isDown, uint mbtnCode, uint x, uint y);
    void buildKeyNameMap();

    // A lighting record the keyboard reported by itself; GUI thread only.
    void storeLedTypeFromDevice(const QVariantList &ledType);

    // Another program, or the keyboard's answer after a device check, made `profile` (from
    // 0) current: the view and the scene (profile bar and pages) follow. announce: tell the
    // other programs too (the keyboard's own answer is news to them).
    void followProfile(int profile, bool announce);
    // Another program changed a data file: the view reads it again and the scene refreshes
    // what shows it.
    void profileChangedOutside(int profile);
    void settingsChangedOutside();
    void macrosChangedOutside();
    // syncFW with the keyboard's reads off the GUI thread: returns at once, and applies the
    // keyboard's current profile (then calls done) when the reads have ended, so a
    // keyboard that stopped answering cannot hold up the window.
    void syncFWInBackground(std::function<void()> done);

    // The keyboard's state on the scene's status display (myqquickview_status.cpp).
    // Presence as a discovery or a cheap check after a hot-plug notice found it (source
    // names which, for the debug output); the details as the reads after a discovery gave them.
    void setKeyboardPresence(int accessError, const QString &model, const char *source);
    void setKeyboardDetails(const QString &firmware, int layoutMode, int keyboardMode);
    const KeyboardStatus &keyboardState() const { return status_; }
    // A write command's outcome, on the GUI thread: the first failure of a run is told to
    // the user once (in the scene), and the next write that works makes it tell again.
    void keyboardWriteDone(uchar code, bool ok);
    // Failures told so far (each a list of what was not written), for tests.
    int writeFailuresTold() const { return writeFailuresTold_; }
    // How long failures are gathered into one notice (one apply sends several commands).
    static constexpr int kWriteFailureGatherMs = 300;

    // Test and tool access.
    void setDialogs(std::unique_ptr<Dialogs> dialogs);
    Dialogs &dialogs() { return *dialogs_; }
    uchar currentProfileIndex() const { return currentProfile; }
    uchar layoutType() const { return kbLayoutType; }
    uchar macroSlots() const { return maxMacro; }
    const QMap<QString, uchar> &keyNames() const { return keyNameMap; }
    const QStringList &messages() const { return messageTexts; }
    bool isAudioEnabled() const { return audioEnabled; }
    // Null when currentProfile is out of range, or its file is something else than a regular
    // file (a named pipe), which is then reported (reportRead).
    QSettings *currentProfileSettings();
    QSettings *applicationSettings() const { return apConfig; }
    // Where the sound players come from (Qt Multimedia by default). The players are made
    // at the first sound, so a start-up without sound pays nothing for them.
    void setSoundChannelFactory(SoundChannelFactory factory);
    // A Qt Multimedia player, even when the machine reports no audio output (null when the
    // sound module is missing).
    static std::unique_ptr<SoundChannel> createMultimediaChannel();
    // Null until the first sound, and while no audio output exists.
    SoundChannel *soundChannel(int index) const;

public slots:
    void syncFW();
    void syncLed();
    void initUI();
    void zzzBrindo();
    void runUI();
    void setEnableAudio(bool isEnable);
    void playMedia_Index(uchar index);
    void playMedia_Background();
    void clearAllMedia();
    void saveApConfig(QVariantList apConfigs);
    QVariantList loadApConfig();
    void resetApconfig();
    QVariantList loadHWDef();
    QVariantList loadUsbStr();
    QVariantList loadUsbCode();
    bool getIsSkinShow();
    uchar getMaxProfile();
    // False when nothing was loaded (the dialog was cancelled, or the file not taken).
    // What a loaded file holds reaches the keyboard at the next syncLed while the profile
    // is current, in place of reading the keyboard's lighting back over it.
    bool loadProfile(int profile);
    QVariant loadDefaultProfile(QString key);
    // False when nothing was written (cancelled, or the copy failed).
    bool saveProfile(int profile);
    void resetProfile(int profile);
    void loadMacroIniFromFile(QVariant name);
    void saveMacroIniToFile(QVariant name);
    void renameMacroIniFile(QVariant oldName, QVariant newName);
    QString getCustomFilePath();
    QVariantMap chkLanguages();
    QStringList getGlobalStrings(QString langCode);
    void initMacroIni(uchar maxMacro);
    QVariant createMacroIni();
    QVariant deleteMacroIni(QVariant name);
    QStringList getMacroIniNames();
    QVariant saveMacroIni(QVariant name, QStringList macros);
    QStringList loadMacroIni(QVariant name);
    QVariantList loadMacroIniConfig(QVariant name);
    void setMacroIniConfig(QVariant name, QVariantList config);
    QVariantList getKeydefine(QVariant matrixId);
    QList<uchar> macroIncode(QStringList macros);
    void ui_01H_SetReportRate(uchar rate);
    void ui_02H_SetKeyboardMode(uchar mode);
    void ui_04H_SetButtonSensitivity(uchar sens1);
    void ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction, uchar color, uchar bl0,
                           uchar bl1);
    void ui_0C0DH_SetKeyMatrix(QVariantList src256);
    void ui_10H_SetMacroKey(QVariant macroId, QVariant name);
    void ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384);
    void ui_13H_SetRecoveryData();
    void ui_21H_SetCurrentProfile(int profile);
    void ui_30H_SetColor(QVariantList src21);
    QString ui_80H_GetFWVersion();
    QVariant ui_80H_GetHWMode();
    QVariant ui_81H_GetReportRate();
    QVariant ui_82H_GetKeyboardMode();
    QVariant ui_84H_GetButtonSensitivity();
    QVariantList ui_88H_GetLEDType();
    QVariantList ui_8C8DH_GetKeyMatrix();
    QVariantList ui_92H_GetUserPicture(uchar index);
    QVariant ui_A1H_GetCurrentProfile();
    QVariantList ui_B0H_GetColor();

    // The file of the last LOAD or SAVE that took place and what it holds: file, name,
    // profile (from 0), readable, keys, lighting, palette (true or false) and pictures
    // (the numbers, from 1, of the user pictures it holds).
    QVariantMap profileTransfer();

    // The AUTO page: automatic profile switching by the application in front.
    QVariantMap autoSwitchState();
    QString setAutoSwitchEnabled(bool on);
    QString saveAutoSwitchRules(QVariantList rules, int defaultProfile);
    QString saveAutoSwitchAway(int profile, double minutes);
    QVariantList openApplications();
    void notifyAutoSwitch(); // (native) the rules or the open windows changed

    // The status display: see KeyboardStatus::toMap.
    QVariantMap keyboardStatus();
    // The keyboard's mode as last reported (82H): the first option byte, or -1 while
    // unknown. A fresh read starts; its answer reaches the scene as a status change.
    QVariant readKeyboardMode();
    // renameMacroIniFile that says why a rename was refused: "" when renamed, else
    // "badName", "tooLong", "taken" or "failed".
    QString renameMacro(QVariant oldName, QVariant newName);
    // The language of a code of chkLanguages named in its own script, for the list.
    QString languageOwnName(QString langCode);
    // The user's switch to `profile`: sent to the keyboard, and the view stays on the
    // profile it is on until the keyboard took it; then the scene hears profileSwitched
    // (or profileSwitchFailed). True when there is no keyboard link to wait for and the
    // switch is done at once.
    bool switchProfile(int profile);

private:
    void invokeScene(const char *function, Qt::ConnectionType type, const QVariantList &args = {});
    // A queued call of a root function that may not exist yet (an older or partial scene).
    void notifyScene(const char *function, const QVariantList &args = {});
    // Writes key of the current profile, keeping another program's change of an entry the
    // user here did not touch (store::SeenValues); the value the file holds afterwards.
    QVariant mergeCurrentProfile(const QString &key, const QVariant &mine);
    void rememberCurrent(const QString &key, const QVariant &value);
    // The settings object of a profile, made when its file may be read; null outside
    // 0 .. maxProfile - 1, and while the file is something else than a regular file (a
    // named pipe, which a read would wait on): that is reported, and nothing is read.
    QSettings *profileAt(int position);
    QString profileFile(int position) const; // "" outside 0 .. maxProfile - 1
    // The settings file's object as profileAt gives a profile's.
    QSettings *readableApConfig();
    // Tells once, in the log and a box, that file is not read (why says so); said again
    // only after a read of it worked in between.
    void reportRead(const QString &file, const QString &why);
    // A warning box: the language's title and text, then what it is about.
    void warnWith(const QString &title, const QString &text, const QString &detail);
    // Replaces the current profile's file with the edit applied; a failure is reported.
    void editCurrentProfile(const std::function<void(QSettings &)> &edit);
    void writeCurrentProfile(const QString &key, const QVariant &value);
    QVariant readCurrentProfile(const QString &key);
    bool replaceProfileFrom(int profile, const QString &source);
    // What the keyboard takes of a profile file, sent as the setters send it and read back.
    void sendProfileContent(const store::ProfileContent &content);
    void sendKeyMatrix(const store::KeyMatrix &matrix);
    void sendLedType(const std::array<uchar, 7> &led);
    void sendPalette(const store::SevenColorBlock &block);
    void sendPicture(uchar index, const store::PicturePlanes &planes);
    // Tells the user once that changes are not being saved (detail names the file and the
    // reason); quiet again after the next successful write, so a full disk gives one box
    // rather than one per slider step.
    void reportWrite(bool ok, const QString &detail);
    void publishStatus(const char *source);
    // followProfile without the scene's call: true when the profile changed.
    bool adoptProfile(int profile, bool announce);
    // A 21H write ended: the keyboard's profile is confirmed, or the bar goes back to it.
    void profileSwitchDone(bool ok);
    // The last write of a switchProfile ended (taken: the keyboard is on the profile asked).
    void awaitedSwitchEnded(bool taken);
    // Reads back what a write sent, off the GUI thread; a keyboard that holds something
    // else did not take it. key tells writes of the same thing apart: only the latest one's
    // read-back counts.
    void verifyWrite(int key, uchar code, const QByteArray &expected,
                     std::function<QByteArray(Hid_Thread *link, bool *ok)> readBack);
    // Runs work on the link's own threads, in the order posted, then done on this thread:
    // the window never waits for the keyboard. Without a link neither runs.
    void onLink(std::function<void(Hid_Thread *link)> work, std::function<void()> done = {});
    // Reads the keyboard's mode in the background; the answer updates the status.
    void refreshKeyboardMode();
    // A mode the keyboard answered: kept, and the status told when it changed.
    void takeKeyboardMode(int mode);
    // Puts what the keyboard holds of its lighting into the current profile (an empty list:
    // not read) and refreshes the pages when that changed the profile.
    void storeLighting(const QVariantList &ledValues, const QVariantList &palette);
    bool ensurePlayers();
    void startBackground();
    void backgroundEnded();

    bool audioEnabled = true;
    std::array<std::unique_ptr<SoundChannel>, 5> players;
    SoundChannelFactory soundFactory;
    qint64 backgroundStartedMs = -1; // for telling a loop from a file that ends at once
    int quickBackgroundEnds = 0;
    quint64 soundGeneration = 0; // bumped by clearAllMedia; cancels a pending restart
    QSettings *apConfig = nullptr;
    QList<QSettings *> profiles;
    // Profiles loaded from a file whose content the keyboard has not been sent yet.
    QSet<int> sendAtNextSync;
    QVariantMap lastTransfer;
    store::SeenValues seen; // what the scene was given of each shared setting
    bool sceneInitialized = false;
    uchar currentProfile = 0;
    QStringList messageTexts;
    QtTranslation qtTranslation; // Qt's own texts in the language of getGlobalStrings
    QString saveFailedTitle;
    QString saveFailedText;
    QString readFailedTitle; // of the language, for the "Cannot Read" box
    QString readFailedText;
    bool saveFailureShown = false;
    QSet<QString> unreadFiles; // told by reportRead, not readable since
    QStringList pendingReadProblems; // for the next "Cannot Read" box
    uchar kbLayoutType = 0;
    uchar maxMacro = 0;
    uchar maxProfile = 0;
    QMap<QString, uchar> keyNameMap;
    std::unique_ptr<Dialogs> dialogs_;
    AutoSwitchHost *autoSwitch_ = nullptr; // made when the AUTO page first asks
    KeyboardStatus status_;
    QStringList pendingWriteFailures; // gathered for the next notice
    bool writeFailureShown = false; // reset by a write that works and by a plug or unplug
    bool writeFailureGathering = false;
    // The profile the keyboard last confirmed: its answer after a device check, a switch it
    // took, another program's switch. A failed switch puts the bar back there.
    uchar keyboardProfile = 0;
    QList<uchar> pendingSwitches; // 21H writes sent and not yet done, oldest first
    int awaitedSwitch = -1; // the profile of a switchProfile not yet confirmed (-1 none)
    QVariantMap pendingSwitchFailure; // the failed switch of the next notice (asked, kept)
    int writeFailuresTold_ = 0;
    QHash<int, quint64> verifyGenerations;
    // Bumped by every lighting write and sync: a sync whose reads began before a later one
    // (or before a write) does not put the keyboard's older lighting into the profile.
    quint64 lightingGeneration = 0;
    // What the keyboard last answered to reads the scene may ask for at any time.
    int knownSensitivity = 0;
    QVariantList knownKeyMatrix;
};
