#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    StartOptions options;
    int exitCode = 0;
    if (asksOnlyForText(argc, argv)) {
        const QCoreApplication text(argc, argv);
        parseStartOptions(text, &options, &exitCode);
        return exitCode;
    }
    QApplication app(argc, argv);
    // The window's app id (Wayland) and WM_CLASS (X11): the desktop entry's name, by which
    // the automatic switcher also knows the configurator's own window.
    QGuiApplication::setDesktopFileName(QStringLiteral("r5config"));
    if (!parseStartOptions(app, &options, &exitCode))
        return exitCode;
    return runApplication(app, options);
}
