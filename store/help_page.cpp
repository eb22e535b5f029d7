#include "store/help_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr qint64 kMaxHelpBytes = 1 << 20;

} // namespace

namespace store {

QString helpPageFile(const QString &helpDir, const QString &code)
{
    const QDir dir(helpDir);
    const bool plain = !code.isEmpty() && !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\'))
                       && !code.contains(QChar(0));
    if (plain) {
        const QString own = dir.filePath(QStringLiteral("index_") + code + QStringLiteral(".html"));
        if (QFileInfo(own).isFile())
            return own;
    }
    return dir.filePath(QStringLiteral("index.html"));
}

QString helpPageBody(const QString &file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.read(kMaxHelpBytes + 1);
    if (bytes.size() > kMaxHelpBytes)
        return QString();
    const QString html = QString::fromUtf8(bytes);
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = body.match(html);
    return m.hasMatch() ? m.captured(1).trimmed() : html;
}

} // namespace store
