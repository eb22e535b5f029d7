#pragma once
// The installation's language files as the program reads them (store/languages), for scene
// tests that show the scene in another language: `import R5Test`, then
// LanguageFiles.list(), .ownName(code) and .strings(code) answer as the program's
// chkLanguages, languageOwnName and getGlobalStrings do. The tests run from the source
// root, where modules/i18n holds the files.
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class LanguageFiles : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap list() const;
    Q_INVOKABLE QString ownName(const QString &code) const;
    Q_INVOKABLE QStringList strings(const QString &code) const;
};
