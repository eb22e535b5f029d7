#include "view/data_follower.h"

#include "ipc/keyboard_notice.h"
#include "view/myqquickview.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QRegularExpression>

namespace {

QStringList dataFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.bin")}, QDir::Files | QDir::Hidden);
}

} // namespace

DataFollower::DataFollower(myQQuickView *view, const QString &modules, QObject *parent)
    : QObject(parent),
      view_(view),
      setting_(QDir::cleanPath(modules + QStringLiteral("/setting"))),
      macros_(QDir::cleanPath(modules + QStringLiteral("/macro")))
{
    watcher_ = new QFileSystemWatcher(this);
    // The folders rather than the files: a replaced file is a new file, which a watch on
    // the old one loses; and a new macro file must be seen too.
    for (const QString &folder : {setting_, macros_}) {
        remember(folder);
        if (QDir(folder).exists())
            watcher_->addPath(folder);
    }
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &DataFollower::folderChanged);

    notices_ = new ipc::NoticeWatcher(this);
    connect(notices_, &ipc::NoticeWatcher::profileChanged, this, [this](int profile) {
        if (view_)
            view_->followProfile(profile, false);
    });
}

bool DataFollower::isActive() const
{
    return !watcher_->directories().isEmpty() && notices_->isActive();
}

void DataFollower::remember(const QString &folder)
{
    for (const QString &name : dataFiles(folder)) {
        const QString path = folder + QLatin1Char('/') + name;
        known_.insert(path, store::versionOf(path));
    }
}

void DataFollower::folderChanged(const QString &folder)
{
    if (!view_)
        return;
    static const QRegularExpression profileName(QStringLiteral("^p([0-9]+)\\.bin$"));
    bool macrosChanged = false;
    QStringList names = dataFiles(folder);
    // Files that went away count too.
    for (auto it = known_.cbegin(); it != known_.cend(); ++it) {
        const QString name = it.key().section(QLatin1Char('/'), -1);
        if (it.key().startsWith(folder + QLatin1Char('/')) && !names.contains(name))
            names << name;
    }
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        const store::FileVersion now = store::versionOf(path);
        if (known_.value(path) == now)
            continue;
        if (now.exists)
            known_.insert(path, now);
        else
            known_.remove(path);
        // What this program wrote itself is no news.
        if (store::isOwnVersion(path, now))
            continue;
        emit changedOutside(path);
        if (folder == macros_) {
            macrosChanged = true;
        } else if (name == QLatin1String("apConfig.bin")) {
            view_->settingsChangedOutside();
        } else if (const auto m = profileName.match(name); m.hasMatch()) {
            view_->profileChangedOutside(m.captured(1).toInt() - 1);
        }
    }
    if (macrosChanged)
        view_->macrosChangedOutside();
}
