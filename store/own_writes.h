#pragma once
// The versions of the data files this process wrote itself. A program that watches the
// data folders for other programs' changes (the window) asks here, so its own writes do
// not come back to it as changes from outside.
#include <QString>

namespace store {

// What tells two versions of a file apart: a replacement is a new file (new inode), an
// edit in place changes the time or size. exists is false for a removed file.
struct FileVersion {
    bool exists = false;
    quint64 inode = 0;
    qint64 mtimeNs = 0;
    qint64 size = 0;
    bool operator==(const FileVersion &o) const
    {
        return exists == o.exists && inode == o.inode && mtimeNs == o.mtimeNs && size == o.size;
    }
    bool operator!=(const FileVersion &o) const { return !(*this == o); }
};

FileVersion versionOf(const QString &path);

// Called after this process replaced, created, renamed or removed path.
void noteOwnWrite(const QString &path);
// True when path is as this process last left it.
bool isOwnVersion(const QString &path, const FileVersion &version);

} // namespace store
