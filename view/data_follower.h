#pragma once
// Keeps the window in step with the other programs that share the keyboard and the data
// folder (r5ctl, the automatic switcher, a second session): the profile one of them made
// current, and the settings, profile and macro files one of them changed. Follows the
// file system's change notices and the keyboard notices; never polls.
#include "store/own_writes.h"

#include <QHash>
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class myQQuickView;

namespace ipc {
class NoticeWatcher;
}

class DataFollower : public QObject {
    Q_OBJECT
public:
    // modules: the writable data folder (its setting/ and macro/ are watched).
    DataFollower(myQQuickView *view, const QString &modules, QObject *parent = nullptr);

    bool isActive() const;

signals:
    // A data file another program made, changed or removed (after the view was told).
    void changedOutside(const QString &path);

private:
    void folderChanged(const QString &folder);
    void remember(const QString &folder);

    myQQuickView *view_;
    QString setting_;
    QString macros_;
    QFileSystemWatcher *watcher_ = nullptr;
    ipc::NoticeWatcher *notices_ = nullptr;
    QHash<QString, store::FileVersion> known_; // every data file as last seen
};
