#include "store/profile_content.h"

#include "store/ini_syntax.h"
#include "store/ini_values.h"
#include "store/regular_file.h"
#include "store/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace store {

namespace {

constexpr int kLayout = 0;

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

bool bad(QString *message, const QString &path, const QString &why)
{
    *message = QStringLiteral("%1: %2").arg(path, why);
    return false;
}

void putContent(QSettings &s, const ProfileContent &content)
{
    if (content.ledType) {
        QVariantList led;
        for (uchar v : *content.ledType)
            led << int(v);
        s.setValue(profile_keys::ledType(), led);
    }
    if (content.palette)
        s.setValue(profile_keys::palette(), *content.palette);
    if (content.keyMatrix)
        for (int m = 0; m < kMatrixPositions; ++m)
            s.setValue(profile_keys::keyDefine(kLayout, m),
                       QVariantList{content.keyMatrix->value(2 * m), content.keyMatrix->value(2 * m + 1)});
    for (int n = 0; n < kPictures; ++n)
        if (content.pictures[n])
            s.setValue(profile_keys::userPicture(n), *content.pictures[n]);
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

bool readProfileContent(const QString &path, ProfileContent *out, QString *message)
{
    *out = ProfileContent();
    QFile file(path);
    if (!mayRead(path, message))
        return false;
    if (!QFileInfo(path).isFile())
        return bad(message, path, QStringLiteral("no such file"));
    if (!file.open(QIODevice::ReadOnly))
        return bad(message, path, file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();

    const QString syntax = ini::syntaxError(bytes);
    if (!syntax.isEmpty())
        return bad(message, path, QStringLiteral("not a profile file: %1").arg(syntax));
    const QSettings s(path, QSettings::IniFormat);

    QString why;
    QVariantList values;
    if (s.contains(profile_keys::ledType())) {
        if (!byteList(s.value(profile_keys::ledType()), kLedTypeValues, &values, &why))
            return bad(message, path, profile_keys::ledType() + QStringLiteral(" ") + why);
        std::array<uchar, 7> led{};
        for (int i = 0; i < 7; ++i)
            led[i] = static_cast<uchar>(values.at(i).toInt());
        out->ledType = led;
    }
    if (s.contains(profile_keys::palette())) {
        if (!byteList(s.value(profile_keys::palette()), kPaletteValues, &values, &why))
            return bad(message, path, profile_keys::palette() + QStringLiteral(" ") + why);
        out->palette = values;
    }
    QVariantList matrix;
    bool anyKey = false;
    for (int m = 0; m < kMatrixPositions; ++m) {
        const QString key = profile_keys::keyDefine(kLayout, m);
        if (!s.contains(key)) {
            matrix << 0 << 0;
            continue;
        }
        anyKey = true;
        if (!byteList(s.value(key), 2, &values, &why))
            return bad(message, path, key + QStringLiteral(" ") + why);
        matrix << values.at(0) << values.at(1);
    }
    if (anyKey)
        out->keyMatrix = matrix;
    for (int n = 0; n < kPictures; ++n) {
        const QString key = profile_keys::userPicture(n);
        if (!s.contains(key))
            continue;
        if (!byteList(s.value(key), kPictureValues, &values, &why))
            return bad(message, path, key + QStringLiteral(" ") + why);
        out->pictures[n] = values;
    }
    if (out->isEmpty())
        return bad(message, path, QStringLiteral("holds no profile settings"));
    return true;
}

bool writeProfileContent(const QString &path, const ProfileContent &content, QString *message)
{
    const QFileInfo target(path);
    if (target.isDir())
        return bad(message, path, QStringLiteral("is a folder"));
    QString why;
    const bool ok = writeSettings(target.absoluteFilePath(), [&content](QSettings &s) {
        s.clear(); // the file holds this profile and nothing left from an earlier one
        putContent(s, content);
    }, &why);
    if (!ok)
        *message = why;
    return ok;
}

bool recordProfileContent(const QString &path, const ProfileContent &content, QString *message)
{
    QString why;
    const bool ok = writeSettings(path, [&content](QSettings &s) { putContent(s, content); }, &why);
    if (!ok)
        *message = why;
    return ok;
}

} // namespace store
