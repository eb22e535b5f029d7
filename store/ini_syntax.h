#pragma once
// Where an INI file breaks the rules QSettings reads it by, for messages: QSettings itself
// only says that a file has a syntax error somewhere (FormatError), not where.
#include <QByteArray>
#include <QString>

namespace ini {

// The first line QSettings (IniFormat) takes for a syntax error, as "line <n> (\"<text>\"):
// <what is wrong>"; empty when there is none. Lines are split as QSettings splits them: a
// quoted value may span lines, a backslash escapes the next character, ';' starts a
// comment, and the blank lines and blanks before a line are skipped.
QString syntaxProblem(const QByteArray &content);

// Empty when QSettings reads content without a syntax error, else what is wrong (with the
// line, as syntaxProblem finds it). A leading UTF-8 byte order mark is no error: QSettings
// means to skip it, though it then reports the section it stood in as broken.
QString syntaxError(const QByteArray &content);

} // namespace ini
