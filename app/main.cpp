#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The window's app id (Wayland) and WM_CLASS (X11): the desktop entry's name, by which
    // the automatic switcher also knows the configurator's own window.
    QGuiApplication::setDesktopFileName(QStringLiteral("r5config"));
    StartOptions options;
    int exitCode = 0;
    if (!parseStartOptions(app, &options, &exitCode))
        return exitCode;
    return runApplication(app, options);
}
