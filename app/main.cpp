#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    StartOptions options;
    int exitCode = 0;
    if (!parseStartOptions(app, &options, &exitCode))
        return exitCode;
    return runApplication(app, options);
}
