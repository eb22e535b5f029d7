#include "focus/rules.h"

#include "focus/rules_line.h"
#include "ipc/file_lock.h"
#include "store/atomic_file.h"
#include "store/data_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <chrono>

namespace focus {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

QString profileText(const std::optional<int> &p)
{
    return p ? QString::number(*p) : QStringLiteral("keep");
}

QString awayText(const std::optional<int> &p)
{
    return p ? QString::number(*p) : QStringLiteral("off");
}

QString awayAfterText(const std::optional<qint64> &ms)
{
    return ms ? detail::minutesText(*ms) : QStringLiteral("off");
}

const char kHeader[] =
    "# Automatic profile switching of the R5 keyboard (r5ctl autoswitch).\n"
    "# One rule per line: NAME = PROFILE, PROFILE from 1 to 10. NAME is an app id, an X11\n"
    "# WM_CLASS or an executable name (game.exe for Wine and Proton), in any case.\n"
    "# default = N applies when no rule matches; default = keep leaves the profile as it is.\n";

// One line of an existing file: its text without the ending, and the ending it had.
struct FileLine {
    QByteArray text;
    QByteArray eol; // "\n" or "\r\n"; empty for a last line without one
};

QList<FileLine> splitLines(const QByteArray &data)
{
    QList<FileLine> lines;
    const QList<QByteArray> parts = data.split('\n');
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        if (last && parts.at(i).isEmpty()) // the text ended with a line break
            break;
        FileLine line{parts.at(i), QByteArray()};
        if (!last)
            line.eol = line.text.endsWith('\r') ? QByteArray("\r\n") : QByteArray("\n");
        // Carriage returns before the end are blanks to the reader; written before a line
        // break they would turn into a CRLF ending on the next save.
        while (line.text.endsWith('\r'))
            line.text.chop(1);
        lines << line;
    }
    return lines;
}

} // namespace

QString rulesProblem(const RuleSet &set)
{
    QSet<QString> names;
    for (const Rule &r : set.rules) {
        if (const QString why = nameProblem(r.name); !why.isEmpty())
            return why;
        if (r.profile < kFirstProfile || r.profile > kLastProfile)
            return QStringLiteral("profile %1 for %2 is not one from 1 to 10").arg(r.profile).arg(r.name);
        const QString key = detail::nameKey(r.name);
        if (names.contains(key))
            return QStringLiteral("%1 has two rules").arg(r.name);
        names.insert(key);
    }
    if (set.defaultProfile && (*set.defaultProfile < kFirstProfile || *set.defaultProfile > kLastProfile))
        return QStringLiteral("default profile %1 is not one from 1 to 10").arg(*set.defaultProfile);
    if (set.awayProfile && (*set.awayProfile < kFirstProfile || *set.awayProfile > kLastProfile))
        return QStringLiteral("away profile %1 is not one from 1 to 10").arg(*set.awayProfile);
    if (set.awayAfterMs && detail::parseMinutes(detail::minutesText(*set.awayAfterMs)) != set.awayAfterMs)
        return QStringLiteral("an idle time of %1 ms is not one away-after takes (above 0, up to %2 minutes)")
            .arg(*set.awayAfterMs).arg(kLongestAwayAfterMinutes);
    return QString();
}

QByteArray renderRules(const QByteArray &existing, const RuleSet &set)
{
    QByteArray data = existing;
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    if (bom)
        data.remove(0, 3);

    QHash<QString, const Rule *> wanted;
    for (const Rule &r : set.rules)
        wanted.insert(detail::nameKey(r.name), &r);
    QList<FileLine> out;
    QSet<QString> seen;    // names whose rule line (the one the reader applies) has passed
    QSet<QString> written; // names written on their old line
    bool defaultWritten = false, awayWritten = false, awayAfterWritten = false;
    // The first line of a key takes the new value (kept as the user wrote it when it reads
    // as that value already); later ones never applied and go.
    auto keyLine = [&out](bool &written, const FileLine &raw, const detail::RulesLine &line, bool same,
                          const QString &key, const QString &value) {
        if (written)
            return;
        written = true;
        out << (same ? raw : FileLine{(key + QStringLiteral(" = ") + value + line.comment).toUtf8(), raw.eol});
    };
    auto ruleLine = [](const Rule &r) { return (r.name + QStringLiteral(" = ") + QString::number(r.profile)).toUtf8(); };

    // Lines without an ending of their own (new ones, a last one without) take the file's first.
    const QList<FileLine> lines = splitLines(data);
    QByteArray eol("\n");
    for (const FileLine &l : lines) {
        if (!l.eol.isEmpty()) {
            eol = l.eol;
            break;
        }
    }

    if (data.isEmpty()) {
        for (const QByteArray &l : QByteArray(kHeader).split('\n'))
            if (!l.isEmpty())
                out << FileLine{l, QByteArray()};
    } else {
        for (const FileLine &raw : lines) {
            const detail::RulesLine line = detail::parseRulesLine(QString::fromUtf8(raw.text));
            switch (line.kind) {
            case detail::RulesLine::Blank:
            case detail::RulesLine::Bad:
                out << raw;
                break;
            case detail::RulesLine::Default:
                // The first default line takes the new value; later ones never applied.
                if (!defaultWritten) {
                    out << FileLine{(QStringLiteral("default = ") + profileText(set.defaultProfile) + line.comment).toUtf8(), raw.eol};
                    defaultWritten = true;
                }
                break;
            case detail::RulesLine::Away:
                keyLine(awayWritten, raw, line, line.valueOk && line.profile == set.awayProfile,
                        QStringLiteral("away"), awayText(set.awayProfile));
                break;
            case detail::RulesLine::AwayAfter:
                keyLine(awayAfterWritten, raw, line, line.valueOk && line.idleMs == set.awayAfterMs,
                        QStringLiteral("away-after"), awayAfterText(set.awayAfterMs));
                break;
            case detail::RulesLine::Rule: {
                if (!line.valueOk) {
                    // The user's own broken line, never in effect: left for them to fix. The
                    // rule for its name stays where the reader finds it, or goes last when new.
                    out << raw;
                    break;
                }
                const QString key = detail::nameKey(line.name);
                if (seen.contains(key))
                    break; // a later line for the name, never in effect
                seen.insert(key);
                if (const Rule *rule = wanted.value(key)) {
                    out << FileLine{ruleLine(*rule) + line.comment.toUtf8(), raw.eol};
                    written.insert(key);
                }
                // Otherwise a removed rule.
                break;
            }
            }
        }
    }
    for (const Rule &r : set.rules)
        if (!written.contains(detail::nameKey(r.name)))
            out << FileLine{ruleLine(r), QByteArray()};
    if (!defaultWritten && set.defaultProfile)
        out << FileLine{(QStringLiteral("default = ") + profileText(set.defaultProfile)).toUtf8(), QByteArray()};
    if (!awayWritten && set.awayProfile)
        out << FileLine{(QStringLiteral("away = ") + awayText(set.awayProfile)).toUtf8(), QByteArray()};
    if (!awayAfterWritten && set.awayAfterMs)
        out << FileLine{(QStringLiteral("away-after = ") + awayAfterText(set.awayAfterMs)).toUtf8(), QByteArray()};

    QByteArray text = bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const FileLine &l : out)
        text += l.text + (l.eol.isEmpty() ? eol : l.eol);
    return text;
}

bool writeRules(const QString &path, const RuleSet &set, QString *error)
{
    const QString invalid = rulesProblem(set);
    if (!invalid.isEmpty())
        return fail(error, invalid);

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("%1: cannot create the folder").arg(folder));
    // The rules folder is no data folder, so its writers lock it themselves, in the same
    // way: from the read of the old text to the rename, no other save comes between.
    ipc::FileLock lock;
    const auto locked = lock.acquireFor(QFile::encodeName(folder).toStdString(),
                                        std::chrono::milliseconds(store::DataLock::kWaitMs));
    if (locked == ipc::FileLock::Result::Busy)
        return fail(error, QStringLiteral("%1: another program kept the folder locked for %2 s")
                               .arg(folder).arg(store::DataLock::kWaitMs / 1000.0));

    // The text the new one is made from, read as the switcher reads it. A link to nothing
    // holds none: replaceFile puts the new file in the link's place.
    QByteArray existing;
    const QFileInfo info(path);
    if (!(info.isSymLink() && !info.exists())) {
        const RulesFile old = readRulesFile(path);
        if (old.status == RulesFile::Refused || old.status == RulesFile::Failed)
            return fail(error, old.problem + QStringLiteral("; not replaced"));
        existing = old.text;
    }
    const QByteArray text = renderRules(existing, set);

    return store::replaceFileWith(path, text, error);
}

} // namespace focus
