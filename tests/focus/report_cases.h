#pragma once
// Focus reports of odd windows, shared by the KWin and the GNOME source tests: the "pid"
// and class fields as the JSON holds them, and what the source should make of them.
#include <QList>
#include <QString>

struct ReportCase {
    const char *what;
    QString pid;     // the JSON value as written
    QString wmClass; // the JSON string's contents, escapes and all
    qint64 wantPid;  // 0 = not told
    QString wantClass;
};

inline QList<ReportCase> reportCases()
{
    return {
        {"ordinary pid", QStringLiteral("4242"), QStringLiteral("App"), 4242, QStringLiteral("App")},
        {"no pid", QStringLiteral("0"), QStringLiteral("App"), 0, QStringLiteral("App")},
        {"pid far out of range", QStringLiteral("1e300"), QStringLiteral("App"), 0, QStringLiteral("App")},
        {"pid far below zero", QStringLiteral("-1e300"), QStringLiteral("App"), 0, QStringLiteral("App")},
        {"negative pid", QStringLiteral("-5"), QStringLiteral("App"), 0, QStringLiteral("App")},
        {"pid above any process id", QStringLiteral("4294967296"), QStringLiteral("App"), 0, QStringLiteral("App")},
        {"pid with a fraction", QStringLiteral("12.5"), QStringLiteral("App"), 0, QStringLiteral("App")},
        {"pid as a string", QStringLiteral("\"12\""), QStringLiteral("App"), 0, QStringLiteral("App")},
        {"class with half a surrogate pair", QStringLiteral("7"), QStringLiteral("\\ud800App"), 7, QString()},
        {"class ending in half a surrogate pair", QStringLiteral("7"), QStringLiteral("App\\udc00"), 7, QString()},
        {"class with a whole surrogate pair", QStringLiteral("7"), QStringLiteral("App\\ud83c\\udfae"),
         7, QStringLiteral("App") + QString::fromUtf8("\xF0\x9F\x8E\xAE")},
    };
}
