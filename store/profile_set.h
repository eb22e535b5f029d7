#pragma once
// The profile files on disk: opening the set, replacing one file by another (import,
// reset), exporting one, and reading the default profile. No GUI here: the view asks the
// user for file names and calls these.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;
class QSettings;

namespace store {

// p1.bin .. p<count>.bin as INI settings objects, in that order, parented to parent.
// Nothing is written or created on disk. A profile whose file is neither absent nor a
// regular file (a named pipe, a folder) is not opened: its entry is null and *problems
// gets why (store::mayRead).
QList<QSettings *> openProfiles(int count, QObject *parent, QStringList *problems = nullptr);

// Replaces the file behind `settings` with a copy of `source`. The object's pending writes
// are flushed to the old file first, so nothing it still holds can ever land on the new
// content. On success the old object is deleted and a new one on the same path (parented
// to parent) is returned. A source that checkSettingsFile refuses (missing, unreadable, an
// INI syntax error, content that would not read back once written) is not taken in. On
// any failure (such a source, folder or file not writable, the old object's own pending
// writes cannot be stored) the file and the object are left exactly as they were, the
// object is returned, *ok is false and *error says why. A syntax error of the old file
// never stops the replacement: it is what a reset or an import mends.
QSettings *replaceProfile(QSettings *settings, const QString &source, QObject *parent, bool *ok = nullptr,
                          QString *error = nullptr);
// The same for the profile file at path, whose object settings may be null (its file was
// no regular file when it was to be opened). Something else than a file in path's place (a
// named pipe, a device) is replaced by the copy; a folder is refused.
QSettings *replaceProfile(const QString &path, QSettings *settings, const QString &source, QObject *parent,
                          bool *ok = nullptr, QString *error = nullptr);

// Copies the profile behind `settings`, with every write applied so far, to target.
// An existing target is replaced only when the whole copy succeeded.
bool exportProfile(QSettings *settings, const QString &target, QString *error = nullptr);

// The raw value of key in the default profile file; null when the file or key is missing.
QVariant defaultProfileValue(const QString &defaultProfilePath, const QString &key);

} // namespace store
