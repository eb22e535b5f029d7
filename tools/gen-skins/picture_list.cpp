#include "picture_list.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace skins {

bool readPictureList(const QString &file, QList<PictureEntry> *out, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(file);
        return false;
    }
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QTextStream in(&f);
    int number = 0;
    QList<PictureEntry> entries;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++number;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(space);
        bool okW = false, okH = false;
        const int w = fields.value(1).toInt(&okW);
        const int h = fields.value(2).toInt(&okH);
        if (fields.size() < 3 || !okW || !okH || w <= 0 || h <= 0 || w > 4000 || h > 4000
            || !fields[0].endsWith(QLatin1String(".png")) || fields[0].contains(QLatin1String(".."))) {
            *error = QStringLiteral("%1:%2: expected \"path.png width height [what]\"").arg(file).arg(number);
            return false;
        }
        for (const PictureEntry &e : entries) {
            if (e.path == fields[0]) {
                *error = QStringLiteral("%1:%2: %3 listed twice").arg(file).arg(number).arg(e.path);
                return false;
            }
        }
        entries.append({fields[0], QSize(w, h)});
    }
    *out = entries;
    return true;
}

} // namespace skins
