#pragma once
// Whether a data file may be opened for reading. QSettings and QFile open whatever has the
// file's name: a named pipe blocks the open until a writer comes (forever, at a start), a
// character device such as /dev/zero reads without end. Every reader of a data file asks
// here first and treats anything but a regular file like a damaged file: no data, a reason.
#include <QString>

class QObject;
class QSettings;

namespace store {

enum class FileKind { Missing, Regular, Folder, NamedPipe, Socket, CharacterDevice, BlockDevice, Other };

// What path names, following links as QSettings does (a dangling link is Missing). Only
// looked at, never opened.
FileKind fileKind(const QString &path);

// "a named pipe", "a folder", ... for the reasons below.
QString kindName(FileKind kind);

// True when path is absent or a regular file, so a reader may open it. Otherwise false
// and *error is "<path>: not a regular file (a named pipe)".
bool mayRead(const QString &path, QString *error = nullptr);

// An INI settings object on path, parented to parent, when mayRead allows it (an absent
// file gives an empty object, as QSettings does); otherwise null with *error, and path is
// never opened.
QSettings *openSettings(const QString &path, QObject *parent = nullptr, QString *error = nullptr);

// settings.sync() when its file may be read; otherwise nothing is read or written, false is
// returned and *error says why. What the object held stays.
bool syncSettings(QSettings &settings, QString *error = nullptr);

} // namespace store
