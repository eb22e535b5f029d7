// Another program, for the tests: writes COUNT distinct keys into FILE of the data folder
// MODULES, one checked write each (as the window, r5ctl and the switcher write).
//   write_keys MODULES FILE PREFIX COUNT
#include "store/paths.h"
#include "store/settings_file.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    paths::setWritableModules(QString::fromLocal8Bit(argv[1]));
    const QString file = QString::fromLocal8Bit(argv[2]);
    const QString prefix = QString::fromLocal8Bit(argv[3]);
    const int count = QString::fromLocal8Bit(argv[4]).toInt();
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        QString error;
        if (!store::writeSettings(file, [&](QSettings &s) { s.setValue(QStringLiteral("keys/%1%2").arg(prefix).arg(i), i); },
                                  &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
