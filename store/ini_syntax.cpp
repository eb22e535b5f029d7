#include "store/ini_syntax.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace ini {

namespace {

constexpr char kByteOrderMark[] = "\xef\xbb\xbf";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Counts line ends in text[from, to): "\r\n" is one, as are a lone '\r' or '\n'.
int lineEnds(const QByteArray &text, qsizetype from, qsizetype to)
{
    int n = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (text.at(i) == '\n' || (text.at(i) == '\r' && (i + 1 >= to || text.at(i + 1) != '\n')))
            ++n;
    }
    return n;
}

struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    bool hasEquals = false;
};

// The next logical line from pos on, as QSettings reads it; false at the end.
bool nextLine(const QByteArray &data, qsizetype &pos, Line *line)
{
    const qsizetype size = data.size();
    qsizetype start = pos;
    for (;;) {
        while (start < size && isBlank(data.at(start)))
            ++start;
        if (start < size && data.at(start) == ';') { // a comment line
            while (start < size && !isLineEnd(data.at(start)))
                ++start;
            continue;
        }
        break;
    }
    bool inQuotes = false;
    bool equals = false;
    qsizetype i = start;
    while (i < size) {
        const char c = data.at(i);
        if (c == '\\') {
            // The escaped character, whatever it is; an escaped line end may be "\r\n" or "\n\r".
            i += 2;
            if (i < size && i >= 2 && ((data.at(i - 1) == '\n' && data.at(i) == '\r')
                                       || (data.at(i - 1) == '\r' && data.at(i) == '\n')))
                ++i;
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == '=' && !inQuotes)
            equals = true;
        else if ((isLineEnd(c) || c == ';') && !inQuotes)
            break; // a ';' ends the line; the rest is a comment
        ++i;
    }
    i = qMin(i, size);
    pos = i;
    line->start = start;
    line->length = i - start;
    line->hasEquals = equals;
    return line->length > 0;
}

QString describe(const QByteArray &data, const Line &line, const QString &why)
{
    QByteArray text = data.mid(line.start, line.length);
    const qsizetype end = text.indexOf('\n') >= 0 ? text.indexOf('\n') : text.indexOf('\r');
    if (end >= 0)
        text.truncate(end); // a quoted value that spans lines: its first line is enough
    const QString shown = QString::fromUtf8(text.left(60)) + (text.size() > 60 ? QStringLiteral("...") : QString());
    return QStringLiteral("line %1 (\"%2\"): %3").arg(lineEnds(data, 0, line.start) + 1).arg(shown, why);
}

} // namespace

QString syntaxProblem(const QByteArray &content)
{
    // A leading UTF-8 byte order mark is skipped; lines are still counted from it.
    const QByteArray &data = content;
    qsizetype pos = data.startsWith(kByteOrderMark) ? 3 : 0;
    Line line;
    while (nextLine(data, pos, &line)) {
        const QByteArrayView text(data.constData() + line.start, line.length);
        if (text.startsWith('[')) {
            if (!text.contains(']'))
                return describe(data, line, QStringLiteral("a section name without its closing \"]\""));
        } else if (!line.hasEquals) {
            return describe(data, line, QStringLiteral("neither a setting (key=value), a [section] nor a ; comment"));
        }
    }
    return {};
}

QString syntaxError(const QByteArray &content)
{
    // QSettings reads only files: a copy of its own, so no parse cached for another file
    // answers for it.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("check.ini"));
    const QByteArray body = content.startsWith(kByteOrderMark) ? content.mid(3) : content;
    QFile out(copy);
    if (!dir.isValid() || !out.open(QIODevice::WriteOnly) || out.write(body) != body.size())
        return QStringLiteral("it cannot be checked (%1)").arg(dir.isValid() ? out.errorString() : dir.errorString());
    out.close();
    const QSettings settings(copy, QSettings::IniFormat);
    settings.allKeys(); // every section parsed, so status covers them all
    if (settings.status() == QSettings::NoError)
        return {};
    const QString where = syntaxProblem(content);
    return where.isEmpty() ? QStringLiteral("it has a syntax error") : where;
}

} // namespace ini
