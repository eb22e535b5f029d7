#include "focus/away_record.h"

#include "focus/rules.h"
#include "ipc/bounded_read.h"
#include "store/atomic_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace focus {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

std::optional<int> profileValue(const QByteArray &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > kLastProfile)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<AwayRecord> parseAwayRecord(const QByteArray &text)
{
    AwayRecord record;
    bool haveAway = false;
    bool haveBefore = false;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const int eq = line.indexOf('=');
        if (eq <= 0)
            return std::nullopt;
        const QByteArray key = line.left(eq);
        const std::optional<int> value = profileValue(line.mid(eq + 1));
        if (!value)
            return std::nullopt;
        if (key == "away" && !haveAway) {
            record.away = *value;
            haveAway = true;
        } else if (key == "before" && !haveBefore) {
            record.before = value;
            haveBefore = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveAway)
        return std::nullopt;
    return record;
}

QByteArray formatAwayRecord(const AwayRecord &record)
{
    QByteArray text = "away=" + QByteArray::number(record.away) + '\n';
    if (record.before)
        text += "before=" + QByteArray::number(*record.before) + '\n';
    return text;
}

AwayRecordFile::Found AwayRecordFile::read() const
{
    Found found;
    if (m_path.isEmpty())
        return found;
    const auto refuse = [&found](const QString &why) {
        found.status = Found::Refused;
        found.problem = why;
        return found;
    };
    // Whose it is, from the entry itself: the folder is this user's alone, so whatever else
    // is there was put there by someone else (root, a program gone wrong) and is not trusted.
    struct stat st = {};
    if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return found;
        return refuse(QStringLiteral("%1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (S_ISREG(st.st_mode) && st.st_uid != ::geteuid())
        return refuse(QStringLiteral("%1: belongs to another user (uid %2)").arg(m_path).arg(st.st_uid));
    QByteArray text;
    QString error;
    switch (ipc::readBoundedFile(m_path, kMaxAwayRecordBytes, &text, &error)) {
    case ipc::BoundedRead::Ok:
        break;
    case ipc::BoundedRead::Missing:
        return found;
    case ipc::BoundedRead::NotRegular:
    case ipc::BoundedRead::TooLarge:
    case ipc::BoundedRead::Failed:
        return refuse(error);
    }
    const std::optional<AwayRecord> record = parseAwayRecord(text);
    if (!record)
        return refuse(QStringLiteral("%1: not a record of the away profile").arg(m_path));
    found.status = Found::Ok;
    found.record = *record;
    return found;
}

bool AwayRecordFile::write(const AwayRecord &record, QString *error) const
{
    if (m_path.isEmpty())
        return fail(error, QStringLiteral("no runtime folder"));
    // Never written through a link (to another file of the folder): it goes first.
    struct stat st = {};
    if (::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && S_ISLNK(st.st_mode) && !remove(error))
        return false;
    const QByteArray text = formatAwayRecord(record);
    return store::replaceFileWith(m_path, text, error);
}

bool AwayRecordFile::remove(QString *error) const
{
    if (m_path.isEmpty())
        return true;
    const QByteArray native = QFile::encodeName(m_path);
    // unlink takes a link itself, never what it points to; an empty folder in the record's
    // place goes too, a full one is left to whoever made it.
    if (::unlink(native.constData()) == 0 || errno == ENOENT)
        return true;
    if ((errno == EISDIR || errno == EPERM) && ::rmdir(native.constData()) == 0)
        return true;
    return fail(error, QStringLiteral("%1: cannot be removed: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
}

QString awayRecordPath(const QString &runtimeFolder)
{
    return runtimeFolder + QStringLiteral("/away-state");
}

} // namespace focus
