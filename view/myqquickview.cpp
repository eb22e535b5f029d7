#include "view/myqquickview.h"

#include "ipc/keyboard_notice.h"
#include "store/hw_def.h"
#include "store/paths.h"
#include "store/profile_set.h"
#include "store/regular_file.h"
#include "store/settings_file.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQuickItem>
#include <QSettings>
#include <QThread>
#include <QTimer>

myQQuickView::myQQuickView(QWidget *parent) : QQuickWidget(parent), dialogs_(std::make_unique<QtDialogs>())
{
    // The sound players are made at the first sound (myqquickview_sound.cpp); finished()
    // of players 0 and 1 leads to playMedia_Background() there.

    const HwLimits limits = readHwLimits(paths::hwDef());
    kbLayoutType = limits.kbLayoutType;
    maxMacro = limits.maxMacro;
    maxProfile = limits.maxProfile;

    // A file that is no regular file is not opened (it could hold the start for ever).
    QString why;
    apConfig = store::openSettings(paths::apConfig(), nullptr, &why);
    if (!apConfig)
        reportRead(paths::apConfig(), why);
    profiles = store::openProfiles(maxProfile, nullptr);
    for (int i = 0; i < profiles.size(); ++i)
        if (!profiles.at(i) && !store::mayRead(profileFile(i), &why))
            reportRead(profileFile(i), why);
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
    if (QSettings *settings = profileAt(profile))
        settings->sync(); // what the other program recorded there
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
    const QString file = profileFile(profile);
    if (file.isEmpty())
        return;
    if (QSettings *settings = profileAt(profile))
        settings->sync();
    seen.forget(file);
    if (profile == currentProfile)
        notifyScene("refreshProfile");
}

void myQQuickView::settingsChangedOutside()
{
    if (QSettings *settings = readableApConfig())
        settings->sync();
    seen.forget(paths::apConfig());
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

QString myQQuickView::profileFile(int position) const
{
    if (position < 0 || position >= profiles.size())
        return {};
    return paths::profile(position + 1);
}

QSettings *myQQuickView::profileAt(int position)
{
    const QString file = profileFile(position);
    if (file.isEmpty())
        return nullptr;
    // Looked at on every use: a named pipe put there since would hold the next sync.
    QString why;
    if (!store::mayRead(file, &why)) {
        reportRead(file, why);
        return nullptr;
    }
    unreadFiles.remove(file);
    QSettings *&settings = profiles[position];
    if (!settings)
        settings = store::openSettings(file, nullptr, &why);
    return settings;
}

QSettings *myQQuickView::currentProfileSettings()
{
    return profileAt(currentProfile);
}

QSettings *myQQuickView::readableApConfig()
{
    const QString file = apConfig ? apConfig->fileName() : paths::apConfig();
    QString why;
    if (!store::mayRead(file, &why)) {
        reportRead(file, why);
        return nullptr;
    }
    unreadFiles.remove(file);
    if (!apConfig)
        apConfig = store::openSettings(file, nullptr, &why);
    return apConfig;
}

namespace {

// A text of the language file, or its English while the language has none.
QString orEnglish(const QString &translated, const char *english)
{
    return translated.isEmpty() ? QString::fromUtf8(english) : translated;
}

} // namespace

void myQQuickView::warnWith(const QString &title, const QString &text, const QString &detail)
{
    dialogs().warning(this, title, text + QStringLiteral("\n\n") + detail);
}

void myQQuickView::reportRead(const QString &file, const QString &why)
{
    if (unreadFiles.contains(file))
        return;
    unreadFiles.insert(file);
    qWarning().noquote() << "Not read:" << why;
    pendingReadProblems << why;
    if (pendingReadProblems.size() > 1)
        return;
    // Later, in one box for all met meanwhile: this may run in the constructor or in a read
    // of the scene, and the box runs an event loop.
    QTimer::singleShot(0, this, [this] {
        const QString detail = pendingReadProblems.join(QLatin1Char('\n'));
        pendingReadProblems.clear();
        warnWith(orEnglish(readFailedTitle, "Cannot Read"),
                 orEnglish(readFailedText, "A file of the program is not read, so the window does not use what it "
                                           "should hold. Only a regular file is read there; a change saved later "
                                           "puts one in its place (a folder there is left alone):"),
                 detail);
    });
}

void myQQuickView::editCurrentProfile(const std::function<void(QSettings &)> &edit)
{
    // A current profile beyond the set (maxProfile 0, or a keyboard reporting a profile
    // the installation has no file for) is not recorded anywhere.
    const QString file = profileFile(currentProfile);
    if (file.isEmpty())
        return;
    // By its name: a named pipe in its place is replaced by the new file.
    QString error;
    const bool ok = store::writeSettings(file, edit, &error);
    if (QSettings *profile = currentProfileSettings())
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
    const QString file = profileFile(currentProfile);
    if (file.isEmpty())
        return mine;
    QVariant result = mine;
    editCurrentProfile([&](QSettings &settings) { result = seen.merge(settings, file, key, mine); });
    return result;
}

void myQQuickView::rememberCurrent(const QString &key, const QVariant &value)
{
    if (const QString file = profileFile(currentProfile); !file.isEmpty())
        seen.remember(file, key, value);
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
    warnWith(orEnglish(saveFailedTitle, "Cannot Save"),
             orEnglish(saveFailedText, "The change could not be saved, and the file keeps its earlier content. "
                                       "Later changes are not saved either until this is solved. Check that the "
                                       "disk has free space and that this folder can be written: "),
             detail);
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
