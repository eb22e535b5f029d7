#include "language_files.h"

#include "store/languages.h"

namespace {
const QString i18nDir = QStringLiteral("modules/i18n");
}

QVariantMap LanguageFiles::list() const
{
    return store::chkLanguages(i18nDir);
}

QString LanguageFiles::ownName(const QString &code) const
{
    return store::languageOwnName(i18nDir, code);
}

QStringList LanguageFiles::strings(const QString &code) const
{
    return store::loadLanguage(i18nDir, code).table;
}
