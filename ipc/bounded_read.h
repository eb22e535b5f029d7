#pragma once
// Reading a small file that other programs, or other people, may have put in place: it
// never blocks (a FIFO, a device), never follows a link unless asked to, and never reads
// more than the caller can take (/dev/zero, a runaway file).
#include <QByteArray>
#include <QString>

namespace ipc {

enum class BoundedRead {
    Ok,
    Missing,    // no such file
    NotRegular, // a FIFO, a device, a folder; or a link where links are refused
    TooLarge,   // more than the cap
    Failed,     // any other error (no permission, an I/O error)
};

enum class Links { Refused, Followed };

// The whole content of the regular file at path into *out when it holds at most maxBytes.
// *error (when given) says what is wrong otherwise.
BoundedRead readBoundedFile(const QString &path, qint64 maxBytes, QByteArray *out, QString *error = nullptr,
                            Links links = Links::Refused);

} // namespace ipc
