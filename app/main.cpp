#include "app/startup.h"
#include "focus/bus_names.h"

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
    // The window's app id on Wayland: the desktop entry's name, by which the shell finds its
    // icon and the automatic switcher knows the configurator's own window.
    QGuiApplication::setDesktopFileName(QLatin1String(focus::kAppId));
    if (!parseStartOptions(app, &options, &exitCode))
        return exitCode;
    return runApplication(app, options);
}
