// Prints what one checked write of a full profile costs (128 key definitions, five
// pictures, lighting and palette: the largest file the program changes), against a plain
// QSettings write of the same change, which does not notice a write cut short.
#include "store/paths.h"
#include "store/settings_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void fillProfile(QSettings &s)
{
    for (int m = 0; m < 128; ++m)
        s.setValue(QStringLiteral("keydefine0/%1").arg(m), QVariantList{m, 0});
    QVariantList picture;
    for (int i = 0; i < 512; ++i)
        picture << (i * 7) % 256;
    for (int n = 0; n < 5; ++n)
        s.setValue(QStringLiteral("userPicture/%1").arg(n), picture);
    s.setValue(QStringLiteral("color/ledType"), QVariantList{0, 63, 3, 0, 7, 0, 0});
}

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    // The file lies in a data folder, so each checked write holds the folder's lock as the
    // programs do.
    QTemporaryDir data;
    QDir().mkpath(data.filePath(QStringLiteral("setting")));
    paths::setWritableModules(data.path());
    const QString dirPath = data.filePath(QStringLiteral("setting"));
    const QString checked = dirPath + QStringLiteral("/p1.bin");
    const QString plain = dirPath + QStringLiteral("/p2.bin");
    if (!store::writeSettings(checked, fillProfile))
        return 1;
    {
        QSettings s(plain, QSettings::IniFormat);
        fillProfile(s);
    }

    constexpr int kRounds = 200;
    std::vector<double> checkedMs, plainMs;
    QSettings live(plain, QSettings::IniFormat);
    for (int i = 0; i < kRounds; ++i) {
        const QVariantList led{i % 12, 63, 3, 0, 7, 0, 0};
        QElapsedTimer clock;
        clock.start();
        store::writeSettings(checked, [&led](QSettings &s) { s.setValue(QStringLiteral("color/ledType"), led); });
        checkedMs.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        live.setValue(QStringLiteral("color/ledType"), led);
        live.sync();
        plainMs.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double c = medianMs(checkedMs), p = medianMs(plainMs);
    std::printf("profile file: %lld bytes\n", static_cast<long long>(QFileInfo(checked).size()));
    std::printf("checked write (lock, copy, write, read back, flush, rename, flush folder): median %.2f ms\n", c);
    std::printf("plain QSettings write: median %.2f ms\n", p);
    std::printf("ratio: %.1f\n", p > 0 ? c / p : 0.0);
    return 0;
}
