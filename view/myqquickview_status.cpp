// The keyboard's state on screen: presence, what it reported of itself, and writes it did
// not take (told once, in the scene's own notice, like "Cannot Save" for files).
#include "view/myqquickview.h"

#include "device/hid_thread.h"
#include "ipc/keyboard_notice.h"
#include "macro/macro_library.h"
#include "store/paths.h"

#include <QDebug>
#include <QSettings>
#include <QTimer>

#include <memory>
#include <mutex>

void myQQuickView::setKeyboardPresence(int accessError, const QString &model, const char *source)
{
    const KeyboardStatus before = status_;
    status_.setPresence(KeyboardStatus::fromAccess(accessError));
    if (!model.isEmpty())
        status_.model = model;
    status_.simulated = hidLink && hidLink->simulatedKeyboard();
    if (status_.presence != before.presence) {
        qInfo().noquote() << QStringLiteral("keyboard %1 (%2)")
                                 .arg(KeyboardStatus::presenceName(status_.presence), QString::fromLatin1(source));
        // Plugged in or out: the next write that fails is news again, whatever was told before.
        writeFailureShown = false;
    }
    publishStatus(source);
}

void myQQuickView::setKeyboardDetails(const QString &firmware, int layoutMode, int keyboardMode)
{
    if (status_.presence != KeyboardStatus::Presence::Connected)
        return;
    status_.firmware = firmware;
    status_.layoutMode = layoutMode;
    status_.keyboardMode = keyboardMode;
    publishStatus("device check");
}

void myQQuickView::publishStatus(const char *source)
{
    Q_UNUSED(source);
    status_.profile = currentProfile;
    notifyScene("keyboardStatusChanged", {status_.toMap()});
}

QVariantMap myQQuickView::keyboardStatus()
{
    status_.profile = currentProfile;
    return status_.toMap();
}

QVariant myQQuickView::readKeyboardMode()
{
    refreshKeyboardMode();
    return status_.keyboardMode;
}

QString myQQuickView::renameMacro(QVariant oldName, QVariant newName)
{
    MacroLibrary::RenameError why = MacroLibrary::RenameError::None;
    if (MacroLibrary(paths::macroDir()).rename(oldName.toString(), newName.toString(), &why))
        return {};
    switch (why) {
    case MacroLibrary::RenameError::BadName:
        return QStringLiteral("badName");
    case MacroLibrary::RenameError::TooLong:
        return QStringLiteral("tooLong");
    case MacroLibrary::RenameError::Taken:
        return QStringLiteral("taken");
    case MacroLibrary::RenameError::None:
    case MacroLibrary::RenameError::Failed:
        break;
    }
    return QStringLiteral("failed");
}

void myQQuickView::profileSwitchDone(bool ok)
{
    const uchar asked = pendingSwitches.isEmpty() ? currentProfile : pendingSwitches.takeFirst();
    if (ok)
        keyboardProfile = asked;
    // The user's switch waits for the last write sent: that one says where the keyboard is.
    if (awaitedSwitch >= 0) {
        if (pendingSwitches.isEmpty())
            awaitedSwitchEnded(ok && asked == awaitedSwitch);
        return;
    }
    if (ok)
        return;
    // A later switch is on its way, or the user went on to another profile: that one
    // decides where the bar stands. A switch to the keyboard's own profile moves nothing.
    pendingSwitchFailure.clear();
    if (!pendingSwitches.isEmpty() || currentProfile != asked || asked == keyboardProfile)
        return;
    pendingSwitchFailure = {{QStringLiteral("asked"), int(asked)}, {QStringLiteral("kept"), int(keyboardProfile)}};
    // The bar, the pages and the other programs go back to the profile the keyboard is on.
    currentProfile = keyboardProfile;
    if (QSettings *kept = currentProfileSettings())
        kept->sync();
    ipc::publishProfile(currentProfile);
    notifyScene("profileSwitchFailed", {int(asked), int(currentProfile)});
    publishStatus("profile switch failed");
}

void myQQuickView::awaitedSwitchEnded(bool taken)
{
    const int asked = awaitedSwitch;
    awaitedSwitch = -1;
    pendingSwitchFailure.clear();
    if (!taken)
        pendingSwitchFailure = {{QStringLiteral("asked"), asked}, {QStringLiteral("kept"), int(keyboardProfile)}};
    // The view and the other programs go where the keyboard is now: the profile asked for,
    // or (a failure) the one it stayed on, which another program may have chosen meanwhile.
    const uchar now = keyboardProfile;
    adoptProfile(now, now != currentProfile);
    if (taken)
        notifyScene("profileSwitched", {asked});
    else
        notifyScene("profileSwitchFailed", {asked, int(currentProfile)});
}

void myQQuickView::keyboardWriteDone(uchar code, bool ok)
{
    if (code == 0x21)
        profileSwitchDone(ok);
    if (ok) {
        writeFailureShown = false;
        return;
    }
    const QString subject = keyboardWriteSubject(code);
    qWarning().noquote() << QStringLiteral("Not written to the keyboard: %1 (command %2)")
                                .arg(subject, QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper());
    if (writeFailureShown) {
        pendingSwitchFailure.clear();
        return;
    }
    if (!pendingWriteFailures.contains(subject))
        pendingWriteFailures << subject;
    if (writeFailureGathering)
        return;
    // One apply sends several commands: what failed of it is told in one notice.
    writeFailureGathering = true;
    QTimer::singleShot(kWriteFailureGatherMs, this, [this] {
        writeFailureGathering = false;
        writeFailureShown = true;
        ++writeFailuresTold_;
        QVariantMap notice{
            {QStringLiteral("subjects"), pendingWriteFailures},
            {QStringLiteral("connected"), status_.presence == KeyboardStatus::Presence::Connected},
        };
        // A switch is told for what it is: the profile asked for and the one kept.
        if (pendingWriteFailures.contains(QStringLiteral("profile")) && !pendingSwitchFailure.isEmpty()) {
            notice.insert(QStringLiteral("profileAsked"), pendingSwitchFailure.value(QStringLiteral("asked")));
            notice.insert(QStringLiteral("profileKept"), pendingSwitchFailure.value(QStringLiteral("kept")));
        }
        pendingSwitchFailure.clear();
        pendingWriteFailures.clear();
        notifyScene("keyboardWriteFailed", {notice});
    });
}

void myQQuickView::verifyWrite(int key, uchar code, const QByteArray &expected,
                               std::function<QByteArray(Hid_Thread *, bool *)> readBack)
{
    if (!hidLink)
        return;
    const quint64 generation = ++verifyGenerations[key];
    struct Result {
        std::mutex m;
        QByteArray got;
        bool ok = false;
    };
    auto result = std::make_shared<Result>();
    Hid_Thread *link = hidLink;
    // The read waits for the write, which runs on the link's sender thread.
    link->runDetached(
        [link, result, readBack] {
            bool ok = false;
            const QByteArray got = readBack(link, &ok);
            std::lock_guard<std::mutex> lock(result->m);
            result->got = got;
            result->ok = ok;
        },
        this,
        [this, key, code, generation, expected, result] {
            // A later write of the same thing has a read-back of its own.
            if (verifyGenerations.value(key) != generation)
                return;
            std::lock_guard<std::mutex> lock(result->m);
            // A read that failed tells nothing: the write's own failure was reported.
            if (!result->ok || result->got == expected)
                return;
            qWarning().noquote() << QStringLiteral("The keyboard holds something else than was written: %1")
                                        .arg(keyboardWriteSubject(code));
            keyboardWriteDone(code, false);
        });
}
