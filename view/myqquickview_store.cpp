// The view's slots for the stored data of the installation: application settings, hardware
// definition, key-code table and languages. The file logic lives in store/.
#include "view/myqquickview.h"

#include "store/ap_config.h"
#include "store/hw_def.h"
#include "store/key_codes.h"
#include "store/languages.h"
#include "store/paths.h"

#include <QSettings>

void myQQuickView::saveApConfig(QVariantList apConfigs)
{
    QString error;
    // By its name when no object reads it: a named pipe in its place is replaced.
    QSettings *settings = readableApConfig();
    const bool ok = settings ? store::saveApConfig(*settings, apConfigs, &error, &seen)
                             : store::saveApConfig(paths::apConfig(), apConfigs, &error, &seen);
    reportWrite(ok, error);
}

QVariantList myQQuickView::loadApConfig()
{
    QSettings *settings = readableApConfig();
    return settings ? store::loadApConfig(*settings, &seen) : QVariantList();
}

void myQQuickView::resetApconfig()
{
    bool ok = false;
    QString error;
    apConfig = store::resetApConfig(apConfig, paths::apConfig(), paths::apConfigDefault(), this, &ok, &error);
    if (apConfig)
        seen.forget(apConfig->fileName());
    reportWrite(ok, error);
}

QVariantList myQQuickView::loadHWDef()
{
    return store::loadHWDef(paths::hwDef(), kbLayoutType);
}

QVariantList myQQuickView::loadUsbStr()
{
    return store::loadUsbStr(paths::keyCodeDef());
}

QVariantList myQQuickView::loadUsbCode()
{
    return store::loadUsbCode(paths::keyCodeDef());
}

bool myQQuickView::getIsSkinShow()
{
    return store::isSkinShow(paths::imgDir());
}

QVariantMap myQQuickView::chkLanguages()
{
    return store::chkLanguages(paths::i18nDir());
}

QString myQQuickView::languageOwnName(QString langCode)
{
    return store::languageOwnName(paths::i18nDir(), langCode);
}

QStringList myQQuickView::getGlobalStrings(QString langCode)
{
    store::LanguageStrings language = store::loadLanguage(paths::i18nDir(), langCode);
    messageTexts = language.messages;
    saveFailedTitle = language.saveFailedTitle;
    saveFailedText = language.saveFailedText;
    readFailedTitle = language.readFailedTitle;
    readFailedText = language.readFailedText;
    // The scene asks for the strings at start and at each change of language: Qt's dialogs
    // and buttons follow it here.
    qtTranslation.use(store::languageLocale(langCode));
    return language.table;
}

void myQQuickView::buildKeyNameMap()
{
    keyNameMap = readKeyNameMap(paths::keyCodeDef());
}
