#pragma once
// What the switcher keeps while it holds an away profile: that profile and the one the
// keyboard had before it. A switcher that ends normally puts the keyboard back itself; one
// that is killed leaves this record, and the next start finds in it what the dead process
// knew. A small file in the per-user runtime folder, written only by the one switcher of the
// user (its lock), replaced in one step and read back before it counts.
#include <QByteArray>
#include <QString>

#include <optional>

namespace focus {

struct AwayRecord {
    int away = 0;              // the away profile sent, 1..10
    std::optional<int> before; // the keyboard's profile before it, when it was known
    bool operator==(const AwayRecord &o) const { return away == o.away && before == o.before; }
};

// A record file holds no more; a larger one is not a record.
inline constexpr qint64 kMaxAwayRecordBytes = 256;

// "away=N" and, when known, "before=N" lines, each once. Anything else (another line, a
// profile outside 1..10, a line twice) is not a record: nullopt.
std::optional<AwayRecord> parseAwayRecord(const QByteArray &text);
QByteArray formatAwayRecord(const AwayRecord &record);

class AwayRecordFile {
public:
    // path empty: nothing is kept, nothing found.
    explicit AwayRecordFile(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }

    struct Found {
        enum Status {
            None,   // no record: the switcher before this one left nothing held
            Ok,     // record holds it
            Refused // something is there that is no record of ours (problem says what)
        } status = None;
        AwayRecord record;
        QString problem;
    };
    // Never follows a link, never blocks on a FIFO, never reads more than a record holds,
    // and takes only a regular file of this user.
    Found read() const;
    // Replaces the record (a temporary file beside it, read back, then renamed over it).
    bool write(const AwayRecord &record, QString *error = nullptr) const;
    // Whatever is in the record's place (a link itself, not what it points to). True when
    // nothing is there any more.
    bool remove(QString *error = nullptr) const;

private:
    QString m_path;
};

// The record's place in the per-user runtime folder (ipc::runtimeFolder()).
QString awayRecordPath(const QString &runtimeFolder);

} // namespace focus
