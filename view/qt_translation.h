#pragma once
// Qt's own texts (file dialogs, standard buttons, the menus of text fields) in the language
// the user picked: Qt's translation of that language, installed while it is the chosen one.
#include <QLocale>
#include <QTranslator>

#include <memory>

class QtTranslation {
public:
    // Replaces the installed translation by the one of the locale. English needs none, and a
    // language whose translation is not installed shows Qt's English. True when one is in use.
    bool use(const QLocale &locale);

private:
    std::unique_ptr<QTranslator> translator; // removes itself from the application when deleted
};
