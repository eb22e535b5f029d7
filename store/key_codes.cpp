#include "store/key_codes.h"

#include "store/ini_values.h"

#include <QFileInfo>
#include <QSettings>

namespace {

struct Lists {
    QVariantList names;
    QVariantList codes;
};

QVariantList textList(const QVariant &value)
{
    // Each element as its text, whatever QSettings made of it.
    QVariantList out;
    const QVariantList list = ini::toList(value);
    out.reserve(list.size());
    for (const QVariant &v : list)
        out.append(v.toString());
    return out;
}

Lists readLists(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return {};
    QSettings settings(path, QSettings::IniFormat);
    return {textList(settings.value(QStringLiteral("common/usbStr"))),
            textList(settings.value(QStringLiteral("common/usbCode")))};
}

} // namespace

namespace store {

QVariantList loadUsbStr(const QString &keyCodeDefPath)
{
    return readLists(keyCodeDefPath).names;
}

QVariantList loadUsbCode(const QString &keyCodeDefPath)
{
    return readLists(keyCodeDefPath).codes;
}

QMap<QString, uchar> keyNameMapFrom(const QVariantList &names, const QVariantList &codes)
{
    QMap<QString, uchar> map;
    const qsizetype n = qMin(names.size(), codes.size());
    for (qsizetype i = 0; i < n; ++i)
        map.insert(names.at(i).toString(), static_cast<uchar>(ini::toUInt(codes.at(i)) & 0xFF));
    return map;
}

} // namespace store

QMap<QString, uchar> readKeyNameMap(const QString &keyCodeDefPath)
{
    const Lists lists = readLists(keyCodeDefPath);
    return store::keyNameMapFrom(lists.names, lists.codes);
}

uchar keyCodeForName(const QMap<QString, uchar> &keyNameMap, const QString &name)
{
    return keyNameMap.value(name, 0);
}
