// Runner for the scene's Qt Quick Tests; CTest passes the file to run with -input.
#include "language_files.h"
#include "layout_file.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qmlRegisterSingletonType<LanguageFiles>("R5Test", 1, 0, "LanguageFiles",
                                                [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                    return new LanguageFiles;
                                                });
        qmlRegisterSingletonType<LayoutFile>("R5Test", 1, 0, "LayoutFile",
                                             [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                 return new LayoutFile;
                                             });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(r5scene_qml, Setup)

#include "qmltest_main.moc"
