#include "focus/rules.h"

#include "ipc/bounded_read.h"
#include "store/atomic_file.h"
#include "store/regular_file.h"

#include <QFileInfo>

namespace focus {

RulesFile readRulesFile(const QString &path)
{
    RulesFile file;
    // A link to a file beside it (or below) becomes that file's own path; any other link
    // stays, and the read below, which follows none, refuses it.
    const QString target = store::resolveTarget(path);
    QString error;
    switch (ipc::readBoundedFile(target, kMaxRulesBytes, &file.text, &error, ipc::Links::Refused)) {
    case ipc::BoundedRead::Ok:
        file.status = RulesFile::Read;
        return file;
    case ipc::BoundedRead::Missing:
        file.status = RulesFile::Missing;
        return file;
    case ipc::BoundedRead::NotRegular: {
        file.status = RulesFile::Refused;
        const QFileInfo link(target);
        if (!link.isSymLink())
            file.problem = QStringLiteral("%1 is not a regular file (%2)")
                               .arg(path, store::kindName(store::fileKind(target)));
        else if (!link.exists())
            file.problem = QStringLiteral("%1 is a link to nothing").arg(path);
        else
            file.problem = QStringLiteral("%1 is a link to %2, outside its folder, which is not followed")
                               .arg(path, link.canonicalFilePath());
        return file;
    }
    case ipc::BoundedRead::TooLarge:
        file.status = RulesFile::Refused;
        file.problem = QStringLiteral("%1 is larger than 1 MB").arg(path);
        return file;
    case ipc::BoundedRead::Failed:
        break;
    }
    file.status = RulesFile::Failed;
    file.problem = error;
    return file;
}

RuleSet rulesOf(const RulesFile &file)
{
    if (file.status == RulesFile::Read)
        return parseRules(file.text);
    RuleSet none;
    if (file.status != RulesFile::Missing)
        none.problems << file.problem + QStringLiteral("; not read, no rule applies");
    return none;
}

RuleSet readRules(const QString &path)
{
    return rulesOf(readRulesFile(path));
}

} // namespace focus
