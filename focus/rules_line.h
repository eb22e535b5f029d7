#pragma once
// One line of the rules file, taken apart; shared by the reader and the writer.
#include <QString>
#include <QtGlobal>

#include <optional>

namespace focus::detail {

struct RulesLine {
    enum Kind { Blank, Default, Away, AwayAfter, Rule, Bad } kind = Blank;
    QString name;               // Rule: the application name as written (a valid one)
    std::optional<int> profile; // Rule, Default, Away: the profile when valid (Default: nullopt = keep, Away: off)
    std::optional<qint64> idleMs; // AwayAfter: the idle time when valid (nullopt = off)
    bool valueOk = false;       // Rule, Default, Away, AwayAfter: the value could be read
    QString problem;            // Bad (a bad name too), or a value that is not valid (no "line N: ")
    QString comment;            // the '#' part with the spaces before it, kept by the writer
};

RulesLine parseRulesLine(const QString &text);
// The form two names are the same in: case folded, as the matcher compares them.
QString nameKey(const QString &name);
// 1..10 written in decimal digits, else nullopt.
std::optional<int> parseProfile(const QString &value);
// A number of minutes (digits, a '.' and more digits allowed) above 0 and at most
// kLongestAwayAfterMinutes, in milliseconds; else nullopt.
std::optional<qint64> parseMinutes(const QString &value);
// The minutes of an idle time as written back: the shortest decimal that reads as ms.
QString minutesText(qint64 ms);

} // namespace focus::detail
