#include "cli/profile_file.h"

#include "store/ini_values.h"
#include "store/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>


namespace cli {

namespace {

const QString kLedType = QStringLiteral("color/ledType");
const QString kPalette = QStringLiteral("color/color");

QString keyDefine(int m) { return QStringLiteral("keydefine0/%1").arg(m); }
QString picture(int n) { return QStringLiteral("userPicture/%1").arg(n); }

// A list of exactly `length` whole numbers 0 .. 255; *why says what is wrong otherwise.
bool byteList(const QVariant &value, int length, QVariantList *out, QString *why)
{
    const QVariantList list = ini::toList(value);
    if (list.size() != length) {
        *why = QStringLiteral("holds %1 values, not %2").arg(list.size()).arg(length);
        return false;
    }
    out->clear();
    for (int i = 0; i < list.size(); ++i) {
        bool ok = false;
        const int n = list.at(i).toString().trimmed().toInt(&ok, 10);
        if (!ok || n < 0 || n > 255) {
            *why = QStringLiteral("value %1 (\"%2\") is not a number from 0 to 255").arg(i + 1).arg(list.at(i).toString());
            return false;
        }
        out->append(n);
    }
    return true;
}

Exit bad(QString *message, const QString &path, const QString &why)
{
    *message = QStringLiteral("%1: %2").arg(path, why);
    return kBadFile;
}

} // namespace

bool ProfileContent::isEmpty() const
{
    if (ledType || palette || keyMatrix)
        return false;
    for (const auto &p : pictures)
        if (p)
            return false;
    return true;
}

Exit readProfileFile(const QString &path, ProfileContent *out, QString *message)
{
    *out = ProfileContent();
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return bad(message, path, QStringLiteral("no such file"));
    if (!file.open(QIODevice::ReadOnly))
        return bad(message, path, file.errorString());
    file.close();

    const QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return bad(message, path, QStringLiteral("not a profile file (syntax error)"));

    QString why;
    QVariantList values;
    if (s.contains(kLedType)) {
        if (!byteList(s.value(kLedType), store::kLedTypeValues, &values, &why))
            return bad(message, path, kLedType + QStringLiteral(" ") + why);
        std::array<uchar, 7> led{};
        for (int i = 0; i < 7; ++i)
            led[i] = static_cast<uchar>(values.at(i).toInt());
        out->ledType = led;
    }
    if (s.contains(kPalette)) {
        if (!byteList(s.value(kPalette), store::kPaletteValues, &values, &why))
            return bad(message, path, kPalette + QStringLiteral(" ") + why);
        out->palette = values;
    }
    QVariantList matrix;
    bool anyKey = false;
    for (int m = 0; m < store::kMatrixPositions; ++m) {
        if (!s.contains(keyDefine(m))) {
            matrix << 0 << 0;
            continue;
        }
        anyKey = true;
        if (!byteList(s.value(keyDefine(m)), 2, &values, &why))
            return bad(message, path, keyDefine(m) + QStringLiteral(" ") + why);
        matrix << values.at(0) << values.at(1);
    }
    if (anyKey)
        out->keyMatrix = matrix;
    for (int n = 0; n < store::kPictures; ++n) {
        if (!s.contains(picture(n)))
            continue;
        if (!byteList(s.value(picture(n)), store::kPictureValues, &values, &why))
            return bad(message, path, picture(n) + QStringLiteral(" ") + why);
        out->pictures[n] = values;
    }
    if (out->isEmpty())
        return bad(message, path, QStringLiteral("holds no profile settings"));
    return kOk;
}

Exit writeProfileFile(const QString &path, const ProfileContent &content, QString *message)
{
    const QFileInfo target(path);
    if (target.isDir()) {
        *message = QStringLiteral("%1: is a folder").arg(path);
        return kCannotWrite;
    }
    QString why;
    const bool ok = store::writeSettings(target.absoluteFilePath(), [&content](QSettings &s) {
        s.clear(); // the file holds this profile and nothing left from an earlier one
        if (content.ledType) {
            QVariantList led;
            for (uchar v : *content.ledType)
                led << int(v);
            s.setValue(kLedType, led);
        }
        if (content.palette)
            s.setValue(kPalette, *content.palette);
        if (content.keyMatrix)
            for (int m = 0; m < store::kMatrixPositions; ++m)
                s.setValue(keyDefine(m), QVariantList{content.keyMatrix->value(2 * m), content.keyMatrix->value(2 * m + 1)});
        for (int n = 0; n < store::kPictures; ++n)
            if (content.pictures[n])
                s.setValue(picture(n), *content.pictures[n]);
    }, &why);
    if (!ok) {
        *message = why;
        return kCannotWrite;
    }
    return kOk;
}

} // namespace cli
