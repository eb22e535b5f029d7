#pragma once
// One line of the rules file, taken apart; shared by the reader and the writer.
#include <QString>

#include <optional>

namespace focus::detail {

struct RulesLine {
    enum Kind { Blank, Default, Rule, Bad } kind = Blank;
    QString name;               // Rule: the application name as written (a valid one)
    std::optional<int> profile; // Rule, Default: the profile when valid (Default: nullopt = keep)
    bool valueOk = false;       // Rule, Default: the value could be read
    QString problem;            // Bad (a bad name too), or a Rule/Default whose value is not valid (no "line N: ")
    QString comment;            // the '#' part with the spaces before it, kept by the writer
};

RulesLine parseRulesLine(const QString &text);
// The form two names are the same in: case folded, as the matcher compares them.
QString nameKey(const QString &name);
// 1..10 written in decimal digits, else nullopt.
std::optional<int> parseProfile(const QString &value);

} // namespace focus::detail
