#pragma once
// Dialogs for tests: no window ever opens, and what would have been shown is kept.
#include "view/dialogs.h"

#include <QStringList>

// Answers the file dialogs with prepared names and remembers what was asked.
class ScriptedDialogs final : public Dialogs {
public:
    QString saveAnswer, openAnswer;
    QStringList asked; // "save|caption|dir|filter" / "open|..."
    QStringList warnings;

    QString getSaveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        asked << QStringLiteral("save|%1|%2|%3").arg(caption, dir, filter);
        return saveAnswer;
    }
    QString getOpenFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override
    {
        asked << QStringLiteral("open|%1|%2|%3").arg(caption, dir, filter);
        return openAnswer;
    }
    void warning(QWidget *, const QString &title, const QString &text) override { warnings << title + '|' + text; }
};
