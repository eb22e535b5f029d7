#pragma once
// The language files (i18n/lang_LLLCCC.ini): the list of available languages and one
// language's string table and message strings.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace store {

// English name of a language number of the six-digit code (the older numbering the file
// names use), upper-case, e.g. 31 -> "ENGLISH", 25 -> "CHINESE". Unknown numbers give
// "LANGUAGE <n>".
QString languageName(int language);
// English country name of the same numbering, upper-case; unknown gives "COUNTRY <n>".
QString countryName(int country);
// Display name of a six-digit code: language name plus "", " (Simp)", " (Trad)" or
// " (<COUNTRY>)".
QString languageDisplayName(const QString &code);

// The locale of a code, for the toolkit's own translations: language and country matched by
// their English names; the C locale when the language is unknown.
QLocale languageLocale(const QString &code);

// Display name -> code for every lang_*.ini of the folder; empty when there is none.
QVariantMap chkLanguages(const QString &i18nDir);

// The name a language file gives its language in its own script (language/name), for the
// language list; the display name of the code when the file has none or is missing.
QString languageOwnName(const QString &i18nDir, const QString &code);

struct LanguageStrings {
    QStringList table;    // font/family, then strings/1 .. strings/<font/total>
    QStringList messages; // msg/0 .. msg/3, always four entries
    // msg/4 and msg/5: title and text of the warning that a change could not be saved
    // (empty when the file has none).
    QString saveFailedTitle;
    QString saveFailedText;
    QString readFailedTitle;
    QString readFailedText;
};
// Reads one language file; a missing file gives [""] and four empty messages.
LanguageStrings readLanguage(const QString &languageFilePath);
// The language of a code in the folder (file lang_<code>.ini); a code holding a path
// separator names no file of the folder and reads like a missing file.
LanguageStrings loadLanguage(const QString &i18nDir, const QString &code);

} // namespace store
