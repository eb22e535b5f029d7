#pragma once
// The list of pictures a skin has (pictures.txt): path under the skin folder and size.
#include <QList>
#include <QSize>
#include <QString>

namespace skins {

struct PictureEntry
{
    QString path;  // e.g. "common/slider.png"
    QSize size;    // in scene pixels (1x)
};

// Reads the list; on a malformed line returns false and says which in *error.
bool readPictureList(const QString &file, QList<PictureEntry> *out, QString *error);

} // namespace skins
