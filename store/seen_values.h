#pragma once
// What this program last read or wrote of each setting of a shared file. The scene hands
// whole lists back (all 32 settings, all 128 keys, all five pictures) built from what it
// read earlier; another program (r5ctl, the switcher, a second user session) may have
// changed some entries since. A write through merge() changes only the entries the user
// changed here, so it never reverts an entry it did not touch.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

namespace store {

class SeenValues {
public:
    // value as this program read it from file (or wrote it there).
    void remember(const QString &file, const QString &key, const QVariant &value);
    // Every remembered value of file: it was replaced as a whole (import, reset).
    void forget(const QString &file);
    bool has(const QString &file, const QString &key) const;

    // Inside a writeSettings edit of file: stores and returns `mine`, unless mine is what
    // was last seen and the file now holds something else (another program's change that
    // the user here did not touch): then the file's value stays and is returned. Either
    // way the result becomes the seen value.
    QVariant merge(QSettings &settings, const QString &file, const QString &key, const QVariant &mine);

    // The form values are compared in: a list of texts, as the file gives them back (a
    // number written as 5 reads back as "5", a list [1, 2] as ["1", "2"]).
    static QStringList flat(const QVariant &value);

private:
    QHash<QString, QHash<QString, QStringList>> seen_;
};

} // namespace store
