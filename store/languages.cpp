#include "store/languages.h"

#include "store/ini_values.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

namespace {

// English names of the language and country numbers that the file names use. That
// numbering is the one of the older locale library the format was made with; the present
// toolkit renumbered its enumerations, so the names needed are carried here.
const QHash<int, QString> &languageNames()
{
    static const QHash<int, QString> names = {
        {0, QStringLiteral("Default")},     {1, QStringLiteral("C")},
        {8, QStringLiteral("Arabic")},      {20, QStringLiteral("Bulgarian")},
        {24, QStringLiteral("Catalan")},    {25, QStringLiteral("Chinese")},
        {27, QStringLiteral("Croatian")},   {28, QStringLiteral("Czech")},
        {29, QStringLiteral("Danish")},     {30, QStringLiteral("Dutch")},
        {31, QStringLiteral("English")},    {33, QStringLiteral("Estonian")},
        {36, QStringLiteral("Finnish")},    {37, QStringLiteral("French")},
        {42, QStringLiteral("German")},     {43, QStringLiteral("Greek")},
        {48, QStringLiteral("Hebrew")},     {49, QStringLiteral("Hindi")},
        {50, QStringLiteral("Hungarian")},  {52, QStringLiteral("Indonesian")},
        {58, QStringLiteral("Italian")},    {59, QStringLiteral("Japanese")},
        {66, QStringLiteral("Korean")},     {71, QStringLiteral("Latvian")},
        {73, QStringLiteral("Lithuanian")}, {76, QStringLiteral("Malay")},
        {85, QStringLiteral("Norwegian")},  {89, QStringLiteral("Persian")},
        {90, QStringLiteral("Polish")},     {91, QStringLiteral("Portuguese")},
        {95, QStringLiteral("Romanian")},   {96, QStringLiteral("Russian")},
        {100, QStringLiteral("Serbian")},   {108, QStringLiteral("Slovak")},
        {109, QStringLiteral("Slovenian")}, {111, QStringLiteral("Spanish")},
        {114, QStringLiteral("Swedish")},   {120, QStringLiteral("Thai")},
        {125, QStringLiteral("Turkish")},   {129, QStringLiteral("Ukrainian")},
        {132, QStringLiteral("Vietnamese")},
    };
    return names;
}

const QHash<int, QString> &countryNames()
{
    static const QHash<int, QString> names = {
        {10, QStringLiteral("Argentina")},        {13, QStringLiteral("Australia")},
        {14, QStringLiteral("Austria")},          {21, QStringLiteral("Belgium")},
        {30, QStringLiteral("Brazil")},           {38, QStringLiteral("Canada")},
        {44, QStringLiteral("China")},            {57, QStringLiteral("Czech Republic")},
        {58, QStringLiteral("Denmark")},          {73, QStringLiteral("Finland")},
        {74, QStringLiteral("France")},           {82, QStringLiteral("Germany")},
        {85, QStringLiteral("Greece")},           {97, QStringLiteral("Hong Kong")},
        {98, QStringLiteral("Hungary")},          {100, QStringLiteral("India")},
        {101, QStringLiteral("Indonesia")},       {104, QStringLiteral("Ireland")},
        {106, QStringLiteral("Italy")},           {108, QStringLiteral("Japan")},
        {114, QStringLiteral("Republic of Korea")}, {126, QStringLiteral("Macau")},
        {130, QStringLiteral("Malaysia")},        {139, QStringLiteral("Mexico")},
        {151, QStringLiteral("Netherlands")},     {154, QStringLiteral("New Zealand")},
        {161, QStringLiteral("Norway")},          {170, QStringLiteral("Philippines")},
        {172, QStringLiteral("Poland")},          {173, QStringLiteral("Portugal")},
        {177, QStringLiteral("Romania")},         {178, QStringLiteral("Russian Federation")},
        {186, QStringLiteral("Saudi Arabia")},    {190, QStringLiteral("Singapore")},
        {195, QStringLiteral("South Africa")},    {197, QStringLiteral("Spain")},
        {205, QStringLiteral("Sweden")},          {206, QStringLiteral("Switzerland")},
        {208, QStringLiteral("Taiwan")},          {211, QStringLiteral("Thailand")},
        {217, QStringLiteral("Turkey")},          {222, QStringLiteral("Ukraine")},
        {224, QStringLiteral("United Kingdom")},  {225, QStringLiteral("United States")},
        {232, QStringLiteral("Viet Nam")},
    };
    return names;
}

// A three-digit field of the code: an unsigned decimal number, anything else 0.
int codeNumber(const QString &digits)
{
    return static_cast<int>(qMin<quint64>(ini::toUInt(digits), 999));
}

// The present toolkit's enumerations, found by the English names above. The few names it
// changed are looked up under their present ones.
QLocale::Language presentLanguage(int language)
{
    const QString name = languageNames().value(language);
    if (name.isEmpty())
        return QLocale::AnyLanguage;
    if (name == QLatin1String("Norwegian"))
        return QLocale::NorwegianBokmal;
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        if (QLocale::languageToString(QLocale::Language(l)).compare(name, Qt::CaseInsensitive) == 0)
            return QLocale::Language(l);
    }
    return QLocale::AnyLanguage;
}

QLocale::Territory presentTerritory(int country)
{
    static const QHash<QString, QLocale::Territory> renamed = {
        {QStringLiteral("Czech Republic"), QLocale::Czechia},
        {QStringLiteral("Republic of Korea"), QLocale::SouthKorea},
        {QStringLiteral("Macau"), QLocale::Macao},
        {QStringLiteral("Russian Federation"), QLocale::Russia},
        {QStringLiteral("Viet Nam"), QLocale::Vietnam},
    };
    const QString name = countryNames().value(country);
    if (name.isEmpty())
        return QLocale::AnyTerritory;
    if (renamed.contains(name))
        return renamed.value(name);
    for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
        if (QLocale::territoryToString(QLocale::Territory(t)).compare(name, Qt::CaseInsensitive) == 0)
            return QLocale::Territory(t);
    }
    return QLocale::AnyTerritory;
}

// The scene hands the code back; it must name a file of the folder, not a path elsewhere.
bool isPlainCode(const QString &code)
{
    return !code.contains(QLatin1Char('/')) && !code.contains(QLatin1Char('\\')) && !code.contains(QChar(0));
}

// A file with a damaged total must not make a table of millions of empty strings.
constexpr qint64 kMaxStrings = 10000;

} // namespace

namespace store {

QString languageName(int language)
{
    const auto it = languageNames().constFind(language);
    if (it != languageNames().constEnd())
        return it->toUpper();
    return QStringLiteral("LANGUAGE %1").arg(language);
}

QString countryName(int country)
{
    const auto it = countryNames().constFind(country);
    if (it != countryNames().constEnd())
        return it->toUpper();
    return QStringLiteral("COUNTRY %1").arg(country);
}

QString languageDisplayName(const QString &code)
{
    const int language = codeNumber(code.left(3));
    const int country = codeNumber(code.mid(3, 3));
    QString name = languageName(language);
    switch (country) {
    case 0:
        break;
    case 44:
        name += QStringLiteral(" (Simp)");
        break;
    case 208:
        name += QStringLiteral(" (Trad)");
        break;
    default:
        name += QStringLiteral(" (") + countryName(country) + QLatin1Char(')');
        break;
    }
    return name;
}

QLocale languageLocale(const QString &code)
{
    const QLocale::Language language = presentLanguage(codeNumber(code.left(3)));
    if (language == QLocale::AnyLanguage)
        return QLocale::c();
    return QLocale(language, presentTerritory(codeNumber(code.mid(3, 3))));
}

QVariantMap chkLanguages(const QString &i18nDir)
{
    QVariantMap map;
    // Case-sensitive: only names that the string loader can open again are offered.
    const QStringList files = QDir(i18nDir).entryList(
        {QStringLiteral("lang_*.ini")},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::CaseSensitive | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const QString code = file.mid(5, 6);
        map.insert(languageDisplayName(code), code);
    }
    return map;
}

QString languageOwnName(const QString &i18nDir, const QString &code)
{
    const QString file = QDir(i18nDir).filePath(QStringLiteral("lang_") + code + QStringLiteral(".ini"));
    if (isPlainCode(code) && QFileInfo(file).isFile()) {
        const QString name = ini::toText(QSettings(file, QSettings::IniFormat).value(QStringLiteral("language/name"))).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return languageDisplayName(code);
}

LanguageStrings readLanguage(const QString &languageFilePath)
{
    LanguageStrings result;
    result.messages = QStringList(4, QString());
    if (!QFileInfo(languageFilePath).isFile()) {
        result.table.append(QString());
        return result;
    }
    QSettings settings(languageFilePath, QSettings::IniFormat);
    result.table.append(ini::toText(settings.value(QStringLiteral("font/family"))));
    const qint64 total = qMin(ini::toInt(settings.value(QStringLiteral("font/total"))), kMaxStrings);
    for (qint64 i = 1; i <= total; ++i)
        result.table.append(ini::toText(settings.value(QStringLiteral("strings/") + QString::number(i))));
    for (int i = 0; i < 4; ++i)
        result.messages[i] = ini::toText(settings.value(QStringLiteral("msg/") + QString::number(i)));
    result.saveFailedTitle = ini::toText(settings.value(QStringLiteral("msg/4")));
    result.saveFailedText = ini::toText(settings.value(QStringLiteral("msg/5")));
    result.readFailedTitle = ini::toText(settings.value(QStringLiteral("msg/6")));
    result.readFailedText = ini::toText(settings.value(QStringLiteral("msg/7")));
    return result;
}

LanguageStrings loadLanguage(const QString &i18nDir, const QString &code)
{
    if (!isPlainCode(code)) {
        LanguageStrings result;
        result.table.append(QString());
        result.messages = QStringList(4, QString());
        return result;
    }
    return readLanguage(QDir(i18nDir).filePath(QStringLiteral("lang_") + code + QStringLiteral(".ini")));
}

} // namespace store
