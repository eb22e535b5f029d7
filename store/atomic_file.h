#pragma once
// Replacing a file so that a crash or a failed write never leaves it half-written or gone:
// the new content goes to a temporary file beside the target (".<name>.XXXXXX"), which is
// flushed to the disk and then renamed over it; the folder is flushed after the rename.
#include <QByteArray>
#include <QString>

#include <functional>

class QDateTime;

namespace store {

// Fills the temporary file at tempPath (it exists, empty); false with *error.
using ContentWriter = std::function<bool(const QString &tempPath, QString *error)>;

// Replaces target with what write puts into a temporary file beside it. The target:
// - a symbolic link to an existing file in the link's folder (or below) is written through
//   (the link stays); a link to a file elsewhere is refused; a dangling link is replaced
//   by the new file, so nothing is ever created where it points;
// - a folder, or a read-only file, is refused; a named pipe, socket or device there is
//   replaced by the new file (never opened);
// - an existing file keeps its permissions; a new one gets those of the umask.
// On any failure the target is left exactly as it was, no temporary file stays, false is
// returned and *error says why. Takes no lock: callers that read-edit-write hold the
// folder's DataLock around it.
bool replaceFile(const QString &target, const ContentWriter &write, QString *error = nullptr);
// replaceFile with content as the whole new file, read back before it replaces anything.
bool replaceFileWith(const QString &target, const QByteArray &content, QString *error = nullptr);

// The file a write of path lands on (through a link to an existing file in its folder), or
// path itself.
QString resolveTarget(const QString &path);

// After a rename or a removal in folder: the changed entries are on the disk too, not only
// the files' data.
void syncFolder(const QString &folder);

// Removes the temporary files that writes killed part-way left in folder (under its lock),
// and the locks QSettings held on them when their holder is gone. Returns how many were
// removed.
int removeStaleTemporaries(const QString &folder);

} // namespace store

// Copies source over target atomically (see store::replaceFile for the target rules), under
// the target folder's DataLock. On any failure (source missing or unreadable, folder not
// writable, disk full) target is left exactly as it was, false is returned and *error
// (when given) says why. A replaced file always gets a modification time different from
// the old one, so QSettings objects opened on it afterwards read the new content.
// Write out (sync) a settings object bound to target before the copy, and delete it before
// a new one is opened there: a live object with pending changes shares them with objects
// opened later on the same file, which would write them over the copy.
bool atomicCopy(const QString &source, const QString &target, QString *error = nullptr);

// QSettings keeps the files it has read and reads one again only when its size or
// modification time (in milliseconds) changed, and the file system's clock ticks in
// milliseconds. Call on the replacement of a file, before it takes the file's place, with
// the size and time the file has: a replacement that looks the same gets a time one
// millisecond later, so no program takes it for the old content. False when that time
// could not be set.
bool markReplaced(const QString &replacement, qint64 oldSize, const QDateTime &oldTime);
