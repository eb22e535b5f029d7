// Export, import and reset of profile files, and the default-profile lookup. A failed
// copy never costs the user a profile: files are replaced only by a complete copy.
#include "view/myqquickview.h"

#include "store/paths.h"
#include "store/profile_set.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kProfileFilter = QStringLiteral("Profile(*.pf)");

// The desktop, or the home folder where there is no desktop folder: a dialog given a
// folder that does not exist would offer the folder's name as the file name.
QString startFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

// A profile as the profile bar labels it: P01 for the first.
QString profileLabel(int profile)
{
    return QStringLiteral("P%1").arg(profile + 1, 2, 10, QLatin1Char('0'));
}

// What a profile file holds of the keyboard's settings, for the scene to say.
QVariantMap describeProfileFile(int profile, const QString &path)
{
    store::ProfileContent content;
    QString message;
    const bool readable = store::readProfileContent(path, &content, &message);
    QVariantList pictures;
    for (int n = 0; n < store::kPictures; ++n)
        if (content.pictures[n])
            pictures.append(n + 1);
    return {{QStringLiteral("file"), path},
            {QStringLiteral("name"), QFileInfo(path).fileName()},
            {QStringLiteral("profile"), profile},
            {QStringLiteral("readable"), readable},
            {QStringLiteral("keys"), content.keyMatrix.has_value()},
            {QStringLiteral("lighting"), content.ledType.has_value()},
            {QStringLiteral("palette"), content.palette.has_value()},
            {QStringLiteral("pictures"), pictures}};
}

} // namespace

bool myQQuickView::replaceProfileFrom(int profile, const QString &source)
{
    const QString file = profileFile(profile);
    if (file.isEmpty())
        return false;
    bool ok = false;
    QString error;
    // By its name: a named pipe in the profile's place (no object reads it) is replaced.
    QSettings *fresh = store::replaceProfile(file, profiles.at(profile), source, nullptr, &ok, &error);
    profiles[profile] = fresh;
    if (ok)
        seen.forget(file); // a new file as a whole: nothing of the old one to keep
    reportWrite(ok, error);
    return ok;
}

bool myQQuickView::saveProfile(int profile)
{
    if (!profileAt(profile))
        return false;
    // The profile's name is offered as the file name.
    const QString offered = startFolder() + QLatin1Char('/') + profileLabel(profile) + QStringLiteral(".pf");
    const QString target = dialogs().getSaveFileName(this, QStringLiteral("Save File"), offered, kProfileFilter);
    if (target.isEmpty())
        return false;
    // Looked up again: the dialog ran an event loop.
    QString error;
    const bool ok = store::exportProfile(profileAt(profile), target, &error);
    reportWrite(ok, error);
    if (ok)
        lastTransfer = describeProfileFile(profile, target);
    return ok;
}

bool myQQuickView::loadProfile(int profile)
{
    if (profileFile(profile).isEmpty())
        return false;
    const QString source =
        dialogs().getOpenFileName(this, QStringLiteral("Open File"), startFolder(), kProfileFilter);
    if (source.isEmpty() || !replaceProfileFrom(profile, source))
        return false;
    sendAtNextSync.insert(profile);
    lastTransfer = describeProfileFile(profile, source);
    return true;
}

QVariantMap myQQuickView::profileTransfer()
{
    return lastTransfer;
}

void myQQuickView::resetProfile(int profile)
{
    // The defaults go to the keyboard at the next sync, as a loaded file's content does,
    // rather than the keyboard's lighting being read back over them.
    if (replaceProfileFrom(profile, paths::defaultProfile()))
        sendAtNextSync.insert(profile);
}

QVariant myQQuickView::loadDefaultProfile(QString key)
{
    return store::defaultProfileValue(paths::defaultProfile(), key);
}
