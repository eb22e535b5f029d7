#include "view/myqquickview.h"

#include "ipc/keyboard_notice.h"
#include "store/hw_def.h"
#include "store/paths.h"
#include "store/profile_set.h"
#include "store/settings_file.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQuickItem>
#include <QSettings>
#include <QThread>

myQQuickView::myQQuickView(QWidget *parent) : QQuickWidget(parent), dialogs_(std::make_unique<QtDialogs>())
{
    // The sound players are made at the first sound (myqquickview_sound.cpp); finished()
    // of players 0 and 1 leads to playMedia_Background() there.

    const HwLimits limits = readHwLimits(paths::hwDef());
    kbLayoutType = limits.kbLayoutType;
    maxMacro = limits.maxMacro;
    maxProfile = limits.maxProfile;

    apConfig = new QSettings(paths::apConfig(), QSettings::IniFormat);
    profiles = store::openProfiles(maxProfile, nullptr);
}

myQQuickView::~myQQuickView()
{
    for (auto &player : players) {
        if (player)
            player->finished = nullptr;
    }
    // Settings objects write what is still pending as they go.
    qDeleteAll(profiles);
    profiles.clear();
    delete apConfig;
    apConfig = nullptr;
}

void myQQuickView::invokeScene(const char *function, Qt::ConnectionType type, const QVariantList &args)
{
    // The root object never changes after the scene is created, so reading it from
    // another thread is safe; queued calls run on the scene's thread.
    QObject *root = rootObject();
    if (!root)
        return;
    auto arg = [&args](int i) { return Q_ARG(QVariant, args.at(i)); };
    switch (args.size()) {
    case 0:
        QMetaObject::invokeMethod(root, function, type);
        break;
    case 1:
        QMetaObject::invokeMethod(root, function, type, arg(0));
        break;
    case 2:
        QMetaObject::invokeMethod(root, function, type, arg(0), arg(1));
        break;
    case 3:
        QMetaObject::invokeMethod(root, function, type, arg(0), arg(1), arg(2));
        break;
    default:
        QMetaObject::invokeMethod(root, function, type, arg(0), arg(1), arg(2), arg(3));
        break;
    }
}

void myQQuickView::notifyScene(const char *function, const QVariantList &args)
{
    // Before its initUI the scene reads everything anew anyway.
    QObject *root = rootObject();
    if (!root || !sceneInitialized)
        return;
    QByteArray signature(function);
    signature += '(';
    for (int i = 0; i < args.size(); ++i)
        signature += i ? ",QVariant" : "QVariant";
    signature += ')';
    if (root->metaObject()->indexOfMethod(signature.constData()) < 0)
        return;
    invokeScene(function, Qt::QueuedConnection, args);
}

bool myQQuickView::adoptProfile(int profile, bool announce)
{
    // A profile the installation has no file for is not one the window can show.
    if (profile < 0 || profile >= profiles.size())
        return false;
    const bool changed = profile != currentProfile;
    currentProfile = uchar(profile);
    // Another program switched the keyboard, or the keyboard named its profile itself.
    keyboardProfile = currentProfile;
    profiles.at(profile)->sync(); // what the other program recorded there
    if (announce)
        ipc::publishProfile(profile);
    if (changed)
        publishStatus("profile");
    return changed;
}

void myQQuickView::followProfile(int profile, bool announce)
{
    if (adoptProfile(profile, announce))
        notifyScene("followProfile", {profile});
}

void myQQuickView::profileChangedOutside(int profile)
{
    QSettings *settings = profileAt(profile);
    if (!settings)
        return;
    settings->sync();
    seen.forget(settings->fileName());
    if (profile == currentProfile)
        notifyScene("refreshProfile");
}

void myQQuickView::settingsChangedOutside()
{
    if (!apConfig)
        return;
    apConfig->sync();
    seen.forget(apConfig->fileName());
    notifyScene("refreshSettings");
}

void myQQuickView::macrosChangedOutside()
{
    notifyScene("refreshMacros");
}

void myQQuickView::initUI()
{
    sceneInitialized = true;
    invokeScene("initUI", Qt::QueuedConnection);
}

void myQQuickView::zzzBrindo()
{
    invokeScene("zzzBrindo", Qt::QueuedConnection);
}

void myQQuickView::runUI()
{
    invokeScene("run", Qt::QueuedConnection);
}

void myQQuickView::detectKeyboard(bool isDown, uchar usbCode)
{
    invokeScene("detectKeyboard", Qt::QueuedConnection, {QVariant(isDown), QVariant(int(usbCode))});
}

void myQQuickView::detectMouse(bool isDown, uint mbtnCode, uint x, uint y)
{
    invokeScene("detectMouse", Qt::QueuedConnection, {QVariant(isDown), QVariant(mbtnCode), QVariant(x), QVariant(y)});
}

uchar myQQuickView::getMaxProfile()
{
    return maxProfile;
}

void myQQuickView::setDialogs(std::unique_ptr<Dialogs> dialogs)
{
    if (dialogs)
        dialogs_ = std::move(dialogs);
}

QSettings *myQQuickView::profileAt(int position) const
{
    if (position < 0 || position >= profiles.size())
        return nullptr;
    return profiles.at(position);
}

QSettings *myQQuickView::currentProfileSettings() const
{
    return profileAt(currentProfile);
}

void myQQuickView::editCurrentProfile(const std::function<void(QSettings &)> &edit)
{
    // A current profile beyond the set (maxProfile 0, or a keyboard reporting a profile
    // the installation has no file for) is not recorded anywhere.
    QSettings *profile = currentProfileSettings();
    if (!profile)
        return;
    QString error;
    const bool ok = store::writeSettings(profile->fileName(), edit, &error);
    profile->sync(); // reads the new file
    reportWrite(ok, error);
}

void myQQuickView::writeCurrentProfile(const QString &key, const QVariant &value)
{
    editCurrentProfile([&key, &value](QSettings &profile) { profile.setValue(key, value); });
    rememberCurrent(key, value);
}

QVariant myQQuickView::mergeCurrentProfile(const QString &key, const QVariant &mine)
{
    QSettings *profile = currentProfileSettings();
    if (!profile)
        return mine;
    const QString file = profile->fileName();
    QVariant result = mine;
    editCurrentProfile([&](QSettings &settings) { result = seen.merge(settings, file, key, mine); });
    return result;
}

void myQQuickView::rememberCurrent(const QString &key, const QVariant &value)
{
    if (QSettings *profile = currentProfileSettings())
        seen.remember(profile->fileName(), key, value);
}

void myQQuickView::reportWrite(bool ok, const QString &detail)
{
    if (ok) {
        saveFailureShown = false;
        return;
    }
    qWarning().noquote() << "Not saved:" << detail;
    if (saveFailureShown)
        return;
    // Set before the box opens: its event loop may run further failing writes.
    saveFailureShown = true;
    const QString title = saveFailedTitle.isEmpty() ? QStringLiteral("Cannot Save") : saveFailedTitle;
    const QString text = saveFailedText.isEmpty()
        ? QStringLiteral("The change could not be saved, and the file keeps its earlier content. Later changes "
                         "are not saved either until this is solved. Check that the disk has free space and "
                         "that this folder can be written: ")
        : saveFailedText;
    dialogs().warning(this, title, text + QStringLiteral("\n\n") + detail);
}

QVariant myQQuickView::readCurrentProfile(const QString &key)
{
    QSettings *profile = currentProfileSettings();
    if (!profile)
        return {};
    const QVariant value = profile->value(key);
    // What the scene is given is what a later whole-list write of it is compared with.
    seen.remember(profile->fileName(), key, value);
    return value;
}

void myQQuickView::storeLedTypeFromDevice(const QVariantList &ledType)
{
    // Profiles belong to the GUI thread; a report from another thread is handed over.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, ledType] { storeLedTypeFromDevice(ledType); }, Qt::QueuedConnection);
        return;
    }
    writeCurrentProfile(QStringLiteral("color/ledType"), ledType);
}
