#include "view/qt_translation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>

bool QtTranslation::use(const QLocale &locale)
{
    // The old one goes first: with none for the new language, English shows, not the old one.
    translator.reset();
    if (locale.language() == QLocale::English || locale.language() == QLocale::C || !QCoreApplication::instance())
        return false;
    auto next = std::make_unique<QTranslator>();
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!next->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        // Told once: the package of Qt's translations is simply not installed.
        static bool told = false;
        if (!told)
            qDebug().noquote() << QStringLiteral("No Qt translation for %1 in %2: Qt's own texts stay English")
                                      .arg(locale.name(), dir);
        told = true;
        return false;
    }
    if (!QCoreApplication::installTranslator(next.get()))
        return false;
    translator = std::move(next);
    return true;
}
