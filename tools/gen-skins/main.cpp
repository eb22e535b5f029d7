// r5-gen-skins: draws the pictures of every skin at 1x and @2x.
//
//   r5-gen-skins --pictures pictures.txt --out modules/img [--key TYPE=WxH ...] [--skin N ...]
//
// Writes <out>/skin<N>/<path> and <path without .png>@2x.png for every line of the picture
// list and model_kb/k<TYPE>-0.png and -1.png for every --key. Same input, same bytes.
#include "canvas.h"
#include "palette.h"
#include "picture_list.h"
#include "pictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QThreadPool>
#include <cstdio>

using namespace skins;

namespace {

const char kLogoFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; // fonts-dejavu-core

int fail(const QString &message)
{
    std::fprintf(stderr, "r5-gen-skins: %s\n", qPrintable(message));
    return 1;
}

QString at2x(const QString &path)
{
    QString p = path;
    p.chop(4);
    return p + QStringLiteral("@2x.png");
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Draws the skin pictures."));
    cli.addHelpOption();
    const QCommandLineOption pictures(QStringLiteral("pictures"), QStringLiteral("Picture list."), QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder of the skins (modules/img)."), QStringLiteral("dir"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Key picture type and size, e.g. 1=30x30."), QStringLiteral("type=WxH"));
    const QCommandLineOption skin(QStringLiteral("skin"), QStringLiteral("Only this skin (repeatable)."), QStringLiteral("n"));
    cli.addOptions({pictures, out, key, skin});
    cli.process(app);
    if (!cli.isSet(pictures) || !cli.isSet(out))
        return fail(QStringLiteral("--pictures and --out are required"));

    QList<PictureEntry> entries;
    QString error;
    if (!readPictureList(cli.value(pictures), &entries, &error))
        return fail(error);
    static const QRegularExpression keySpec(QStringLiteral("^([0-9]+)=([0-9]+)x([0-9]+)$"));
    for (const QString &k : cli.values(key)) {
        const QRegularExpressionMatch m = keySpec.match(k);
        if (!m.hasMatch() || m.captured(2).toInt() <= 0 || m.captured(3).toInt() <= 0)
            return fail(QStringLiteral("bad --key %1 (expected TYPE=WxH)").arg(k));
        const QSize size(m.captured(2).toInt(), m.captured(3).toInt());
        for (const char *state : {"0", "1"})
            entries.append({QStringLiteral("model_kb/k%1-%2.png").arg(m.captured(1), state), size});
    }

    const int font = QFontDatabase::addApplicationFont(QString::fromLatin1(kLogoFont));
    if (font < 0)
        return fail(QStringLiteral("cannot load %1 (Debian package fonts-dejavu-core)").arg(kLogoFont));
    setLogoFont(QFontDatabase::applicationFontFamilies(font).value(0));

    QList<int> skins;
    for (const QString &s : cli.values(skin))
        skins.append(s.toInt());
    if (skins.isEmpty()) {
        for (int n = 1; n <= skinCount(); ++n)
            skins.append(n);
    }
    // Drawn on a thread of Qt's own pool: Qt then paints and converts images on that one
    // thread instead of spreading the work over the pool, which keeps thread checkers quiet.
    const QDir root(cli.value(out));
    int written = 0;
    QString problem;
    auto drawAll = [&] {
        for (int n : skins) {
            Palette pal;
            if (!paletteOf(n, &pal)) {
                problem = QStringLiteral("no palette for skin %1").arg(n);
                return;
            }
            for (const PictureEntry &e : entries) {
                for (int scale : {1, 2}) {
                    Canvas canvas(e.size, scale);
                    if (!drawPicture(canvas, pal, e.path)) {
                        problem = QStringLiteral("no drawing for %1").arg(e.path);
                        return;
                    }
                    const QString file = root.filePath(QStringLiteral("skin%1/%2").arg(n).arg(scale == 1 ? e.path : at2x(e.path)));
                    if (!savePng(canvas.finish(), file)) {
                        problem = QStringLiteral("cannot write %1").arg(file);
                        return;
                    }
                    ++written;
                }
            }
        }
    };
    QThreadPool::globalInstance()->start(drawAll);
    QThreadPool::globalInstance()->waitForDone();
    if (!problem.isEmpty())
        return fail(problem);
    std::printf("%d pictures written\n", written);
    return 0;
}
