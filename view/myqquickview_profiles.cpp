// Export, import and reset of profile files, and the default-profile lookup. A failed
// copy never costs the user a profile: files are replaced only by a complete copy.
#include "view/myqquickview.h"

#include "store/paths.h"
#include "store/profile_set.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kProfileFilter = QStringLiteral("Profile(*.pf)");

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

bool myQQuickView::replaceProfileFrom(int profile, const QString &source)
{
    QSettings *old = profileAt(profile);
    if (!old)
        return false;
    bool ok = false;
    QString error;
    const QString file = old->fileName();
    QSettings *fresh = store::replaceProfile(old, source, nullptr, &ok, &error);
    profiles[profile] = fresh;
    if (ok)
        seen.forget(file); // a new file as a whole: nothing of the old one to keep
    reportWrite(ok, error);
    return ok;
}

void myQQuickView::saveProfile(int profile)
{
    if (!profileAt(profile))
        return;
    const QString target =
        dialogs().getSaveFileName(this, QStringLiteral("Save File"), desktopFolder(), kProfileFilter);
    if (target.isEmpty())
        return;
    // Looked up again: the dialog ran an event loop.
    QString error;
    reportWrite(store::exportProfile(profileAt(profile), target, &error), error);
}

bool myQQuickView::loadProfile(int profile)
{
    if (!profileAt(profile))
        return false;
    const QString source =
        dialogs().getOpenFileName(this, QStringLiteral("Open File"), desktopFolder(), kProfileFilter);
    if (source.isEmpty())
        return false;
    return replaceProfileFrom(profile, source);
}

void myQQuickView::resetProfile(int profile)
{
    replaceProfileFrom(profile, paths::defaultProfile());
}

QVariant myQQuickView::loadDefaultProfile(QString key)
{
    return store::defaultProfileValue(paths::defaultProfile(), key);
}
